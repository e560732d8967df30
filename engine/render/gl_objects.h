// Move-only owners of GL object names. Internal to the renderer; they must die while
// the context that made them is current.
#pragma once

#include <utility>

#include "engine/render/gl.h"

namespace vorgo::gl {

// Holds one GL name and deletes it exactly once, with 0 meaning that it owns nothing. The delete
// function is part of the type, so a buffer cannot be moved into a texture by mistake.
template <void (*Delete)(GLuint)>
class Object {
public:
    Object() = default;
    explicit Object(GLuint id) : id_(id) {}
    Object(Object&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Object& operator=(Object&& o) noexcept {
        // Without this test, moving an object onto itself would delete its name and leave it
        // empty.
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() { reset(); }

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

// These wrappers give every kind the one-name signature the template needs; most GL delete calls
// take a count and an array instead.
inline void deleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void deleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void deleteTexture(GLuint id) { glDeleteTextures(1, &id); }
inline void deleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void deleteProgram(GLuint id) { glDeleteProgram(id); }

using Buffer = Object<deleteBuffer>;
using VertexArray = Object<deleteVertexArray>;
using Texture = Object<deleteTexture>;
using Framebuffer = Object<deleteFramebuffer>;
using Program = Object<deleteProgram>;

// The name starts at 0, so if GL writes none, the result is an empty owner.
inline Buffer makeBuffer() { GLuint id = 0; glGenBuffers(1, &id); return Buffer(id); }
inline VertexArray makeVertexArray() { GLuint id = 0; glGenVertexArrays(1, &id); return VertexArray(id); }
inline Texture makeTexture() { GLuint id = 0; glGenTextures(1, &id); return Texture(id); }
inline Framebuffer makeFramebuffer() { GLuint id = 0; glGenFramebuffers(1, &id); return Framebuffer(id); }

} // namespace vorgo::gl
