#pragma once

#include <gtest/gtest.h>

#include <string>

// Names the rows of a parameter table after their own `name`, so a failing row reads as the
// case it stands for ("g10_n0_1_ml10") instead of a number.
struct Zeilenname {
    template <typename Zeile>
    std::string operator()(const testing::TestParamInfo<Zeile>& info) const {
        return info.param.name;
    }
};
