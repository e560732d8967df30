// Single-producer single-consumer ring of floats, lock-free: one thread writes, one reads.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace vorgo {

class SampleRing {
public:
    // Holds up to capacity - 1 samples; capacity is rounded up to a power of two.
    explicit SampleRing(size_t capacity) {
        size_t c = 2;
        while (c < capacity) c *= 2;
        buf_.assign(c, 0.0f);
        mask_ = c - 1;
    }

    size_t capacity() const { return buf_.size() - 1; }
    // Either thread may ask; the answer may be stale by the time it is used, never wrong
    // in the direction that matters (the writer never sees more room than there is).
    size_t size() const {
        return (head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire)) & mask_;
    }
    size_t space() const { return capacity() - size(); }

    // Writer thread only. Writes as much as fits; returns how many samples went in.
    size_t write(const float* src, size_t n) {
        size_t head = head_.load(std::memory_order_relaxed);
        size_t tail = tail_.load(std::memory_order_acquire);
        n = std::min(n, capacity() - ((head - tail) & mask_));
        for (size_t i = 0; i < n; ++i) buf_[(head + i) & mask_] = src[i];
        head_.store((head + n) & mask_, std::memory_order_release);
        return n;
    }

    // Reader thread only. Reads up to n samples; returns how many came out.
    size_t read(float* dst, size_t n) {
        size_t tail = tail_.load(std::memory_order_relaxed);
        size_t head = head_.load(std::memory_order_acquire);
        n = std::min(n, (head - tail) & mask_);
        for (size_t i = 0; i < n; ++i) dst[i] = buf_[(tail + i) & mask_];
        tail_.store((tail + n) & mask_, std::memory_order_release);
        return n;
    }

private:
    std::vector<float> buf_;
    size_t mask_ = 1;
    std::atomic<size_t> head_{0}, tail_{0};
};

} // namespace vorgo
