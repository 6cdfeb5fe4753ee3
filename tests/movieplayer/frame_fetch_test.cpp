// The stream frame fetch (0x80138BCC) and poll (0x80138C50), run from the movieplayer module
// in the reference host. Stand-ins: res_cd_next_stream_frame (a frame handed out after a
// scripted number of empty polls, or never, the empty answers alternating between 1 and -1),
// res_cd_free_stream_frame (a scripted result) and the frame decoder (recorded); the
// drive's own model answers only 1 for no frame and 0 for a release, so these stay the
// test's. res_clear_vram_rect is
// the host's frame services' (the rectangle kept).
#include <gtest/gtest.h>

#include <vector>

#include "playback_fixture.h"

namespace {

using namespace mvtest;

constexpr uint32_t kFetchFrame = kDefaultStackTop - 32;
constexpr uint32_t kPollFrame = kFetchFrame - 48;
constexpr uint32_t kDataWord = kPollFrame + 24;
constexpr uint32_t kHdrWord = kPollFrame + 28;
constexpr uint32_t kHdr = 0x801B0000;       // frame_hdr_rec
constexpr uint32_t kData = 0x801B1000;      // coded_frame_rec
constexpr uint32_t kIn0 = 0x80160000, kIn1 = 0x80170000;
constexpr uint32_t field(uint32_t f) { return gv_movie + f; }
constexpr uint32_t kNoFrame = 0xFFFFFFFF;

class FrameFetch : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        frames = install_frame_services(h);
        h.write32(field(movie_rec::in_buf), kIn0);
        h.write32(field(movie_rec::in_buf + 4), kIn1);
        header(5, 320, 240);
        h.write32(gv_movie_width, 320);
        h.write32(gv_movie_height, 240);
        h.stand_in(res_cd_next_stream_frame, [this](Host& host) {
            ++polls;
            if (empty_polls != kNoFrame && polls > empty_polls) {
                host.write32(host.arg(0), kData);
                host.write32(host.arg(1), kHdr);
                host.ret(0);
            } else {
                host.ret(polls & 1 ? 1 : 0xFFFFFFFF);   // anything but 0: no frame yet
            }
        });
        h.stand_in(res_cd_free_stream_frame, [this](Host& host) { host.ret(free_result); });
        h.stand_in_value(mv_frame_decode, 0);
    }
    void header(uint32_t frame_no, uint16_t w, uint16_t hgt) {
        h.write32(kHdr + frame_hdr_rec::frame_no, frame_no);
        h.write16(kHdr + frame_hdr_rec::width, w);
        h.write16(kHdr + frame_hdr_rec::height, hgt);
    }
    uint32_t fetch() {
        h.clear_records();
        polls = 0;
        frames->cleared.clear();
        return h.call(mv_frame_fetch, {gv_movie});
    }
    uint32_t empty_polls = 0;     // polls that find nothing before the frame comes (kNoFrame: never)
    uint32_t polls = 0;
    uint32_t free_result = 0;
    std::shared_ptr<FrameService> frames;
};

TEST_F(FrameFetch, AFrameOnTheFirstPollIsDecodedIntoTheOtherBufferAndReleased) {
    for (uint32_t result : {0u, 0x1234u, 0xFFFFFFFEu}) {
        SCOPED_TRACE(result);
        free_result = result;
        h.write32(field(movie_rec::in_index), 0);
        h.set_reg(reg::s0, 0x10);
        h.set_reg(reg::s1, 0x11);
        h.set_reg(reg::s2, 0x12);
        EXPECT_EQ(fetch(), result) << "the release's result is the fetch's";
        expect_calls(guest_calls(h),
                     {{mv_frame_poll, {gv_movie}},
                      {res_cd_next_stream_frame, {kDataWord, kHdrWord}},
                      {mv_frame_decode, {kData, kIn1}},
                      {res_cd_free_stream_frame, {kData}}},
                     "one frame");
        EXPECT_EQ(h.calls_to(mv_frame_poll)[0].v0, kData);
        EXPECT_EQ(h.read32(field(movie_rec::in_index)), 1u);
        EXPECT_EQ(h.reg(reg::s0), 0x10u);
        EXPECT_EQ(h.reg(reg::s1), 0x11u);
        EXPECT_EQ(h.reg(reg::s2), 0x12u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(FrameFetch, TheInputIndexFlipsToOneOnlyFromZero) {
    const struct {
        uint32_t before, after, buffer;
    } cases[] = {{0, 1, kIn1}, {1, 0, kIn0}, {5, 0, kIn0}, {0xFFFFFFFF, 0, kIn0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        h.write32(field(movie_rec::in_index), c.before);
        fetch();
        EXPECT_EQ(h.read32(field(movie_rec::in_index)), c.after);
        ASSERT_EQ(h.calls_to(mv_frame_decode).size(), 1u);
        EXPECT_EQ(h.calls_to(mv_frame_decode)[0].arg(1), c.buffer);
    }
}

TEST_F(FrameFetch, AFrameNumbered3790OrMoreEndsTheMovieAndIsStillDecoded) {
    const struct {
        uint32_t frame_no, end;
    } cases[] = {{0, 0}, {3789, 0}, {3790, 1}, {3791, 1}, {0x80000000, 1}, {0xFFFFFFFF, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame_no);
        h.write32(gv_movie_end, 0);
        header(c.frame_no, 320, 240);
        fetch();
        EXPECT_EQ(h.read32(gv_movie_end), c.end);
        EXPECT_EQ(h.calls_to(mv_frame_decode).size(), 1u);
        EXPECT_EQ(h.calls_to(res_cd_free_stream_frame).size(), 1u);
    }
}

TEST_F(FrameFetch, ANewPictureSizeClearsBothAreasAndEveryFrameSetsTheSizes) {
    const struct {
        uint32_t stored_w, stored_h;
        uint16_t w, hgt;
        bool clear;
        uint16_t area_w;
    } cases[] = {
        {320, 240, 320, 240, false, 480},
        {320, 240, 320, 176, true, 480},      // only the height differs
        {320, 240, 321, 240, true, 481},
        {320, 240, 16, 16, true, 24},
        {0, 0, 0, 0, false, 0},
        {0x10140, 240, 320, 240, true, 480},  // the stored words are compared whole
        {320, 240, 0xFFFF, 0xFFFF, true, 0x7FFE},   // 3 x 65535 / 2 = 0x17FFE, stored as 16 bits
    };
    const std::vector<uint8_t> whole = {0, 0, 0, 0, 0xE0, 0x01, 0xE0, 0x01};   // 0, 0, 480, 480
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.hgt);
        h.write32(gv_movie_width, c.stored_w);
        h.write32(gv_movie_height, c.stored_h);
        for (uint32_t off = movie_rec::area; off < movie_rec::area_index; off += 2) h.write16(field(off), 0x7777);
        h.write16(field(movie_rec::slice + vram_rect::w), 24);
        header(5, c.w, c.hgt);
        fetch();
        EXPECT_EQ(frames->cleared.size(), c.clear ? 1u : 0u);
        if (c.clear) {
            EXPECT_EQ(frames->cleared[0], whole);
            const CallRecord clear = h.calls_to(res_clear_vram_rect)[0];
            EXPECT_EQ(clear.arg(1), 0u);
            EXPECT_EQ(clear.arg(2), 0u);
            EXPECT_EQ(clear.arg(3), 0u);
            EXPECT_EQ(h.read32(gv_movie_width), c.w);
            EXPECT_EQ(h.read32(gv_movie_height), c.hgt);
        } else {
            EXPECT_EQ(h.read32(gv_movie_width), c.stored_w);
            EXPECT_EQ(h.read32(gv_movie_height), c.stored_h);
        }
        for (uint32_t area : {movie_rec::area, movie_rec::area + movie_rec::area_size}) {
            EXPECT_EQ(h.read16(field(area + vram_rect::x)), 0x7777u);
            EXPECT_EQ(h.read16(field(area + vram_rect::y)), 0x7777u);
            EXPECT_EQ(h.read16(field(area + vram_rect::w)), c.area_w);
            EXPECT_EQ(h.read16(field(area + vram_rect::h)), c.hgt);
        }
        EXPECT_EQ(h.read16(field(movie_rec::slice + vram_rect::w)), 24u);
        EXPECT_EQ(h.read16(field(movie_rec::slice + vram_rect::h)), c.hgt);
    }
}

// Up to 4,000,000 stand-in calls: the call trace is off, the calls are counted.
TEST_F(FrameFetch, EachPollCallMakesUpTo2000PollsBeforeTheFetchCallsItAgain) {
    h.set_step_limit(20000000);
    h.log_calls(false);
    const struct {
        uint32_t empty, polls, poll_calls;
    } cases[] = {{1, 2, 1}, {1999, 2000, 1}, {2000, 2001, 2}, {3999999, 4000000, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.empty);
        empty_polls = c.empty;
        h.write32(field(movie_rec::in_index), 0);
        EXPECT_EQ(fetch(), 0u);
        EXPECT_EQ(polls, c.polls);
        EXPECT_EQ(h.call_count(mv_frame_poll), c.poll_calls);
        EXPECT_EQ(h.call_count(mv_frame_decode), 1u) << "the last poll still takes the frame";
        EXPECT_EQ(h.read32(field(movie_rec::in_index)), 1u);
    }
}

// A fetch without frames: 2000 poll calls of 2000 polls each, then -1 with nothing changed.
// The call trace is off (4,000,000 stand-in calls), the calls are counted.
TEST_F(FrameFetch, AStreamThatNeverDeliversGivesUpAfterFourMillionPolls) {
    h.set_step_limit(20000000);
    h.log_calls(false);
    empty_polls = kNoFrame;
    h.write32(field(movie_rec::in_index), 1);
    h.write32(gv_movie_end, 0);
    EXPECT_EQ(fetch(), 0xFFFFFFFFu);
    EXPECT_EQ(polls, 4000000u);
    EXPECT_EQ(h.call_count(mv_frame_poll), 2000u);
    EXPECT_EQ(h.call_count(res_cd_next_stream_frame), 4000000u);
    EXPECT_EQ(h.call_count(mv_frame_decode), 0u) << "every poll call came back without a frame";
    EXPECT_EQ(h.call_count(res_cd_free_stream_frame), 0u);
    EXPECT_TRUE(frames->cleared.empty());
    for (const WriteRecord& w : h.writes()) {
        EXPECT_GE(w.norm, kPollFrame) << "a write outside the frames: " << hex8(w.addr);
        EXPECT_LT(w.norm, kDefaultStackTop);
    }
    EXPECT_EQ(h.read32(field(movie_rec::in_index)), 1u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
