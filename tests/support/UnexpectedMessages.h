// A message box no test scripted fails that test at once with the box's
// text, instead of waiting forever for a click offscreen. Tests that expect
// boxes install their own MessageScript, which answers first.
#pragma once

#include "platform/core/Notify.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class UnexpectedMessageEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<platform::core::MessageScript> m_script;
};

} // namespace testsupport
