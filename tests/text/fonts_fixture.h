// Loads the game's fonts once per test process; every text test needs them.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/text/ui_fonts.h"

namespace vorgo {

class WithUiFonts : public ::testing::Test {
protected:
    // A load error is only stored here; SetUp then fails each test with its text.
    static void SetUpTestSuite() {
        library_ = std::make_unique<FontLibrary>();
        auto fonts = loadUiFonts(*library_);
        if (fonts) {
            fonts_ = fonts.value();
        } else {
            error_ = fonts.error();
        }
    }
    static void TearDownTestSuite() {
        // The fonts belong to the library, so the pointers to them are cleared before it goes.
        fonts_ = {};
        library_.reset();
    }
    void SetUp() override { ASSERT_TRUE(fonts_.ui) << error_; }

    static FontLibrary& library() { return *library_; }
    static const Font& ui() { return *fonts_.ui; }
    static const Font& title() { return *fonts_.title; }

private:
    // Suites derived from this class share these members: each one loads them at its start and
    // drops them at its end.
    static inline std::unique_ptr<FontLibrary> library_;
    static inline UiFonts fonts_;
    static inline std::string error_;
};

}  // namespace vorgo
