// Registers the bundled fonts before any test asks for a type token: the
// families are looked up once, on first use, as in the app.

#include <gtest/gtest.h>

#include "DesignTestSupport.hpp"

namespace {

class BundledFonts : public ::testing::Environment {
public:
    void SetUp() override { plumi::design::testing::resources(); }
};

const ::testing::Environment* const bundledFonts = ::testing::AddGlobalTestEnvironment(new BundledFonts);

}  // namespace
