// Names each test of a table after its case's `what`: letters and digits, the rest as '_'.
#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

template <typename Case>
std::string WhatOf(const ::testing::TestParamInfo<Case>& param) {
    std::string name;
    for (const char ch : std::string(param.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
    }
    return name;
}
