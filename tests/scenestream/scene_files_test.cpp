// What a streamed scene reads from disc, run from the scenestream module: the stream ring
// set-up (0x80136000) and the scene file lookup (0x80136884) behind the host's disc drive,
// with the module's own sector reader doing the reads.
#include <gtest/gtest.h>

#include <vector>

#include "guest/resident.h"
#include "guest/scenestream/disc.h"
#include "host/hardware/disc_drive.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

namespace psxhost {
namespace {

constexpr uint32_t kRingSetUp = 0x80136000;
constexpr uint32_t kLookup = 0x80136884;
constexpr uint32_t kReadStart = 0x8013ADA0;
constexpr uint32_t kBlock = 0x80170000;      // what res_alloc hands out

class RingSetUp : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        drive = install_disc_drive(h);
        h.stand_in_value(res_alloc, kBlock, "res_alloc");
    }
    std::shared_ptr<DiscDrive> drive;
};

TEST_F(RingSetUp, AllocatesTheRingOnlyWhileNoneIsHeldAndSetsTheStreamParameters) {
    struct Case {
        uint32_t held, sectors;
        uint32_t alloc_size;   // 0: no allocation
        uint32_t ring, ring_sectors;
    };
    const Case cases[] = {
        {0, 0, 40 * 2048, kBlock, 40},   // 0 means 40
        {0, 32, 65536, kBlock, 32},
        {0, 1, 2048, kBlock, 1},
        {0x80160000, 20, 0, 0x80160000, 20},   // a held ring is reused with the size asked for now
        {0x80160000, 0, 0, 0x80160000, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.held << " " << c.sectors);
        h.clear_records();
        h.write32(gv_ss_stream_ring, c.held);
        h.write32(kDefaultStackTop - 32 + 16, 0xDEADBEEF);   // the fifth argument's word
        h.set_reg(reg::s0, 0x10);
        h.set_reg(reg::s1, 0x11);
        h.call(kRingSetUp, {0x77, c.sectors});
        const auto allocs = h.calls_to(res_alloc);
        ASSERT_EQ(allocs.size(), c.alloc_size ? 1u : 0u);
        if (c.alloc_size) {
            EXPECT_EQ(allocs[0].arg(0), c.alloc_size);
        }
        EXPECT_EQ(h.read32(gv_ss_stream_ring), c.ring);
        EXPECT_EQ(drive->ring, c.ring);
        EXPECT_EQ(drive->ring_sectors, c.ring_sectors);
        EXPECT_EQ(drive->stream_args, (std::array<uint32_t, 5>{0, 0, 0xFFFFFFFF, 0, 0}));
        EXPECT_EQ(h.reg(reg::s0), 0x10u);
        EXPECT_EQ(h.reg(reg::s1), 0x11u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- the file lookup ----

class FileLookup : public HostTest {
protected:
    static constexpr uint32_t kScene = 2;
    static constexpr uint32_t kDesc = gv_ss_scene_descs + scene_desc_rec::size * kScene;
    static constexpr uint32_t kDataName = 0x801F1000;
    static constexpr uint32_t kStreamName = 0x801F1020;
    static constexpr uint32_t kDataSector = 3000;
    static constexpr uint32_t kStreamSector = 9000;

    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        drive = install_disc_drive(h);
        drive->read_start_cycles = 3000;
        drive->sector_cycles = 2000;
        install_vsync_services(h);
        h.set_step_limit(6000000);
        h.write_string(kDataName, "SCENE02.DAT");
        h.write_string(kStreamName, "SCENE02.STR");
        h.write32(kDesc + scene_desc_rec::data_name, kDataName);
        h.write32(kDesc + scene_desc_rec::stream_name, kStreamName);
        h.write32(kDesc + scene_desc_rec::stream_pos, 0xEE000000);
        h.write32(gv_ss_cur_desc, kDesc);
        drive->add_file("SCENE02.STR", kStreamSector, file_pattern(5 * kSectorBytes, 1));
        // res_install_data: what lies in the install area when it is handed over.
        h.stand_in(
            res_install_data,
            [this](Host& host) { installed = host.read_bytes(host.arg(0), install_seen); },
            "res_install_data");
    }
    void add_scene(const SceneFile& f) { drive->add_file("SCENE02.DAT", kDataSector, scene_file(f)); }
    uint32_t lookup() { return h.call(kLookup, {kScene}); }
    // The sizes handed to the reader, in order.
    std::vector<uint32_t> read_sizes() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(kReadStart)) v.push_back(size_at_call(c));
        return v;
    }
    uint32_t size_at_call(const CallRecord& c) {
        // The record's size field is written before each read; find the write that precedes it.
        uint32_t size = 0;
        for (const WriteRecord& w : h.writes_in(c.a[1] + cd_file_rec::size, c.a[1] + cd_file_rec::size + 4))
            if (w.seq < c.seq) size = w.value;
        return size;
    }

    std::shared_ptr<DiscDrive> drive;
    std::vector<uint8_t> installed;
    size_t install_seen = 0;
};

TEST_F(FileLookup, ReadsHeaderInstallAndDataPartsAndKeepsTheStreamPosition) {
    SceneFile f;
    f.hdr_word = 0x1234;
    f.flags = 0x0B;
    f.frame_limit = 640;
    f.install = file_pattern(3000, 5);
    f.data = file_pattern(5000, 7);
    add_scene(f);
    install_seen = f.install.size();

    EXPECT_EQ(lookup(), 0u);
    EXPECT_EQ(drive->lookups, (std::vector<std::string>{"SCENE02.DAT", "SCENE02.STR"}));
    const auto reads = h.calls_to(kReadStart);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].arg(0), ss_scene_data_buf);
    EXPECT_EQ(reads[1].arg(0), gv_ss_install_area);
    EXPECT_EQ(reads[2].arg(0), ss_scene_data_buf);
    EXPECT_EQ(read_sizes(), (std::vector<uint32_t>{2048, 3000, 5000})) << "the header read asks for one sector";
    // The reads start at the header's sector, then at the parts' sectors counted from it.
    std::vector<uint32_t> read_at;
    for (const CdCommand& c : drive->commands)
        if (c.cmd == cd_cmd_read) read_at.push_back(cd_sector_of({c.bytes[0], c.bytes[1], c.bytes[2]}));
    EXPECT_EQ(read_at, (std::vector<uint32_t>{kDataSector, kDataSector + 1, kDataSector + 3}));

    EXPECT_EQ(installed, f.install);
    ASSERT_EQ(h.calls_to(res_install_data).size(), 1u);
    EXPECT_EQ(h.calls_to(res_install_data)[0].arg(0), gv_ss_install_area);
    EXPECT_EQ(h.read_bytes(ss_scene_data_buf, f.data.size()), f.data);

    EXPECT_EQ(h.read32(kDesc + scene_desc_rec::hdr_word), 0x1234u);
    EXPECT_EQ(h.read32(kDesc + scene_desc_rec::flags), 0x0Bu);
    EXPECT_EQ(h.read32(kDesc + scene_desc_rec::frame_limit), 640u);
    const auto pos = cd_pos_of(kStreamSector);
    EXPECT_EQ(h.read32(kDesc + scene_desc_rec::stream_pos),
              uint32_t{pos[0]} | uint32_t{pos[1]} << 8 | uint32_t{pos[2]} << 16)
        << "four bytes copied: the record's fourth byte comes along";

    // The three header copies come after the header sector and before the install read;
    // the stream position last, after the data part.
    const auto copies = h.writes_in(kDesc + scene_desc_rec::hdr_word, kDesc + scene_desc_rec::stream_pos);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].addr, kDesc + scene_desc_rec::hdr_word);
    EXPECT_EQ(copies[1].addr, kDesc + scene_desc_rec::flags);
    EXPECT_EQ(copies[2].addr, kDesc + scene_desc_rec::frame_limit);
    EXPECT_LT(copies[2].seq, reads[1].seq);
    EXPECT_GT(copies[0].seq, h.calls_to(0x8013AE90)[0].seq);
    const auto stream_pos = h.writes_in(kDesc + scene_desc_rec::stream_pos, kDesc + scene_desc_rec::stream_pos + 4);
    ASSERT_FALSE(stream_pos.empty());
    EXPECT_GT(stream_pos.front().seq, h.calls_to(0x8013AE90).back().seq);
}

TEST_F(FileLookup, WithoutAnInstallPartOnlyHeaderAndData) {
    SceneFile f;
    f.data = file_pattern(2 * kSectorBytes, 3);
    add_scene(f);
    EXPECT_EQ(lookup(), 0u);
    EXPECT_EQ(read_sizes(), (std::vector<uint32_t>{2048, 2 * kSectorBytes}));
    EXPECT_TRUE(h.calls_to(res_install_data).empty());
    EXPECT_EQ(h.read_bytes(ss_scene_data_buf, f.data.size()), f.data);
}

TEST_F(FileLookup, AFileNotFoundIsLookedUpAgainUntilItIs) {
    SceneFile f;
    f.data = file_pattern(100, 3);
    add_scene(f);
    drive->find_misses = 3;
    EXPECT_EQ(lookup(), 0u);
    EXPECT_EQ(drive->lookups, (std::vector<std::string>{"SCENE02.DAT", "SCENE02.DAT", "SCENE02.DAT", "SCENE02.DAT",
                                                        "SCENE02.STR"}));
    for (const CallRecord& c : h.calls_to(res_cd_find_file)) EXPECT_EQ(c.arg(0), c.sp + 16) << "the record in the frame";
    EXPECT_EQ(h.read_bytes(ss_scene_data_buf, 100), f.data);
}

TEST_F(FileLookup, AScenePartTooLargeForTheBufferIsReadOnlyUpToTheVramSaveArea) {
    constexpr uint32_t room = gv_ss_vram_save - ss_scene_data_buf;   // 156 sectors
    drive->sector_cycles = 200;
    drive->read_start_cycles = 200;
    SceneFile f;
    f.data = file_pattern(room + 3000, 9);
    add_scene(f);
    h.fill(gv_ss_vram_save, 0x2000, 0x5C);
    EXPECT_EQ(lookup(), 0u);
    EXPECT_EQ(h.read_bytes(ss_scene_data_buf, room), std::vector<uint8_t>(f.data.begin(), f.data.begin() + room));
    EXPECT_EQ(h.read_bytes(gv_ss_vram_save, 0x2000), std::vector<uint8_t>(0x2000, 0x5C));
    EXPECT_EQ(h.calls_to(0x8013AE90).size(), 1u + room / kSectorBytes);
}

}  // namespace
}  // namespace psxhost
