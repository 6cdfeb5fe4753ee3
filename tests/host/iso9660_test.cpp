// The host's ISO 9660 image writer: the structures as the region program's lookup reads
// them, laid out on the drive's disc.
#include <gtest/gtest.h>

#include "host/hardware/disc_drive.h"
#include "host/testing/iso9660.h"

namespace psxhost {
namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

class Iso9660Writer : public ::testing::Test {
protected:
    IsoImage iso;
    DiscDrive disc;
    void SetUp() override {
        iso.add_file("\\ROOT.DAT", file_pattern(3000, 1), 2);
        iso.add_directory("\\B");
        iso.add_directory("\\A");
        iso.add_directory("\\A\\SUB");
        iso.add_file("\\A\\SUB\\X.BIN", file_pattern(10, 2), 1, 99);
        iso.lay_out();
        iso.place(disc);
    }
};

TEST_F(Iso9660Writer, VolumeDescriptorNamesThePathTable) {
    const std::vector<uint8_t> pvd = disc.sector(kIsoVolumeSector);
    EXPECT_EQ(pvd[0], 1);
    EXPECT_EQ(std::string(pvd.begin() + 1, pvd.begin() + 6), "CD001");
    EXPECT_EQ(le32(pvd, 140), kIsoPathTableSector);
    EXPECT_EQ(le32(pvd, 132), iso.path_table_bytes());
    EXPECT_EQ(le32(pvd, 156 + 2), iso.entry("\\").sector) << "the root's record";
    EXPECT_EQ(disc.sector(kIsoVolumeSector + 1)[0], 255) << "the terminator";
}

TEST_F(Iso9660Writer, PathTableByLevelParentAndName) {
    const std::vector<uint8_t> t = disc.sector(kIsoPathTableSector);
    struct Row {
        std::string name;
        uint32_t parent;
        const char* path;
    };
    const Row rows[] = {{std::string(1, '\0'), 1, "\\"}, {"A", 1, "\\A"}, {"B", 1, "\\B"}, {"SUB", 2, "\\A\\SUB"}};
    size_t at = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        ASSERT_EQ(t[at], r.name.size());
        EXPECT_EQ(le32(t, at + 2), iso.entry(r.path).sector);
        EXPECT_EQ(t[at + 6] | t[at + 7] << 8, static_cast<int>(r.parent));
        EXPECT_EQ(std::string(t.begin() + at + 8, t.begin() + at + 8 + r.name.size()), r.name);
        at += 8 + r.name.size() + (r.name.size() & 1);
    }
    EXPECT_EQ(t[at], 0) << "the table ends";
    EXPECT_EQ(at, iso.path_table_bytes());
}

TEST_F(Iso9660Writer, DirectoryRecordsCarryVersionedNamesSizesAndSectors) {
    const std::vector<uint8_t> root = disc.sector(iso.entry("\\").sector);
    struct Rec {
        std::string id;
        const char* path;
    };
    const Rec recs[] = {{std::string(1, '\0'), "\\"}, {std::string(1, '\1'), "\\"}, {"A", "\\A"}, {"B", "\\B"},
                        {"ROOT.DAT;2", "\\ROOT.DAT"}};
    size_t at = 0;
    for (const Rec& r : recs) {
        SCOPED_TRACE(r.path);
        const IsoImage::Entry& e = iso.entry(r.path);
        ASSERT_EQ(root[at + 32], r.id.size());
        EXPECT_EQ(std::string(root.begin() + at + 33, root.begin() + at + 33 + r.id.size()), r.id);
        EXPECT_EQ(le32(root, at + 2), e.sector);
        EXPECT_EQ(le32(root, at + 10), e.size);
        EXPECT_EQ(root[at] % 2, 0) << "records have even lengths";
        at += root[at];
    }
    EXPECT_EQ(root[at], 0);
    // The recorded size may differ from the content; the content fills the file's sectors.
    const IsoImage::Entry& x = iso.entry("\\A\\SUB\\X.BIN");
    EXPECT_EQ(x.size, 99u);
    EXPECT_EQ(disc.sector(x.sector), [&] {
        std::vector<uint8_t> b = file_pattern(10, 2);
        b.resize(kSectorBytes, 0);
        return b;
    }());
    const IsoImage::Entry& r = iso.entry("\\ROOT.DAT");
    EXPECT_EQ(disc.file("\\ROOT.DAT;2")->sector, r.sector);
    EXPECT_EQ(disc.sector(r.sector + 1)[0], file_pattern(3000, 1)[2048]);
}

TEST_F(Iso9660Writer, ARecordNeverCrossesASector) {
    IsoImage big;
    big.add_directory("\\MANY");
    for (int i = 0; i < 80; ++i) big.add_file("\\MANY\\FILE" + std::to_string(100 + i) + ".DAT", {1});
    big.lay_out();
    const IsoImage::Entry& d = big.entry("\\MANY");
    ASSERT_EQ(d.size, 2 * kSectorBytes);
    Recorded<std::string> names{"the names in the directory's records"};
    for (uint32_t s = 0; s < 2; ++s) {
        const std::vector<uint8_t>& b = big.sector(d.sector + s);
        for (size_t at = 0; at < kSectorBytes && b[at] != 0; at += b[at]) {
            ASSERT_LE(at + b[at], kSectorBytes);
            names.push_back(std::string(b.begin() + at + 33, b.begin() + at + 33 + b[at + 32]));
        }
    }
    ASSERT_EQ(names.size(), 82u);
    EXPECT_EQ(names[2], "FILE100.DAT;1");
    EXPECT_EQ(names.back(), "FILE179.DAT;1");
}

}  // namespace
}  // namespace psxhost
