// The host's synthetic model pack of the playfield module (host/standins/playfield.h).
#include <gtest/gtest.h>

#include "guest/playfield/records.h"
#include "host/testing/psxhost_gtest.h"
#include "host/standins/playfield.h"

namespace psxhost {
namespace {

using PlayfieldStandinsTest = HostTest;

TEST_F(PlayfieldStandinsTest, ModelPackItemsAreWhereTheTableSays) {
    const uint32_t keys[3] = {3, 0, 1};
    const ModelPack pack = make_model_pack(keys);
    h.write_bytes(gv_model_pack, pack.bytes.data(), pack.bytes.size());
    for (uint32_t n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(gv_model_pack + 4 * h.read16(gv_model_pack + 4 * n), pack.item[n]);
        EXPECT_EQ(pack.item[n] % 4, 0u);
    }
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(h.read32(pack.item[4 + 2 * k]), keys[k]);
    EXPECT_EQ(h.read16(pack.item[9] + 0x10), 8u);
    EXPECT_EQ(h.read16(pack.item[9] + 0x14), 10u);
}

}  // namespace
}  // namespace psxhost
