#include <gtest/gtest.h>
#include "psx_bridge.h"
#include "recorder.h"
TEST(Placeholder, Builds) { SUCCEED(); }
