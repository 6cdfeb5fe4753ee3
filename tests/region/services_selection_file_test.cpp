// The selection file's load: the program's file loader, over the CD-ROM library and the
// register-level drive, reads the file the program data names into player slot 0's block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cd_fixture.h"
#include "guest/region/game_services.h"
#include "guest/region/services.h"
#include "host/testing/iso9660.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr char kPrefix[] = "\\GAME\\";
constexpr char kFile[] = "SELECT.DAT";

class ServicesSelectionFile : public CdHost {
protected:
    std::shared_ptr<DiscDrive> disc_image;
    void SetUp() override {
        CdHost::SetUp();
        set_up_loading();
        h.call(rg_heap_init);
        std::vector<uint8_t> prefix(path_prefix_bytes, 0);
        for (size_t i = 0; kPrefix[i] != 0; ++i) prefix[i] = static_cast<uint8_t>(kPrefix[i]);
        h.write_bytes(gv_path_prefix, prefix.data(), prefix.size());
        h.write_string(gv_stop_format, "load: %s\n");
        h.write_string(gv_selection_file_name, std::string(kFile) + ";1");
    }
    void put_on_disc(const std::vector<uint8_t>& bytes) {
        IsoImage iso;
        iso.add_directory("\\GAME");
        iso.add_file(std::string(kPrefix) + kFile, bytes);
        iso.lay_out();
        disc_image = std::make_shared<DiscDrive>();
        disc_image->read_start_cycles = disc_image->sector_cycles = 8000;
        drive->disc = disc_image;
        iso.place(*disc_image);
        h.write32(gv_cd_path_table_stamp, 0xFFFFFFFF);
    }
};

TEST_F(ServicesSelectionFile, LoadsTheNamedFileIntoSlotZero) {
    std::vector<uint8_t> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    put_on_disc(bytes);
    h.fill(gv_char_data + 5000, 16, 0xEE);
    h.clear_records();
    EXPECT_EQ(h.call(rg_selection_file_load), gv_char_data);
    const auto loads = h.calls_to(rg_load_file);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].a[0], gv_selection_file_name);
    EXPECT_EQ(loads[0].a[1], gv_char_data);
    for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(h.read8(gv_char_data + static_cast<uint32_t>(i)), bytes[i]) << i;
    EXPECT_EQ(h.read8(gv_char_data + 5000), 0xEEu) << "nothing past the file";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
