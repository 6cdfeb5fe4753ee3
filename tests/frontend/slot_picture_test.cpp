// Save-slot progress index (0x801399E4) and slot picture upload (0x8013A478), run from
// the frontend module in the reference host with a picture bank laid out in guest RAM.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/pictures.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t progress_index = 0x801399E4;
constexpr uint32_t upload_picture = 0x8013A478;

// The routine's 72-byte frame when called from the top of the host's stack.
constexpr uint32_t kFrame = kDefaultStackTop - 72;

struct Rect {
    int16_t x, y, w, h;
    bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

constexpr Rect kSlotRects[4] = {{640, 256, 16, 40}, {656, 256, 16, 40}, {672, 256, 16, 40}, {688, 256, 16, 40}};

uint32_t picture_at(uint32_t n) { return fe_picture_bank + fe_picture_size * n; }
uint32_t progress_of(uint32_t slot) { return gv_card_slots + card_slot_rec::size * slot + card_slot_rec::progress; }

// One upload as the resident routine received it: the rectangle a0 pointed at, the source.
struct Upload {
    Rect rect;
    uint32_t src;
    bool operator==(const Upload&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Upload& u) { return os << u.rect << " from " << std::hex << u.src; }

class SlotPicture : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.stand_in_value(res_load_image_b, 0, "res_load_image_b");
        h.stand_in_value(res_printf, 0, "res_printf");
        GuestData rects(h, fe_picture_rects);
        for (const Rect& r : kSlotRects) rects.s16(r.x).s16(r.y).s16(r.w).s16(r.h);
        h.write_string(fe_msg_bad_picture, "bad picture %x");
        // Progress index i shows picture i % 5; every slot record is empty.
        for (uint32_t i = 0; i < 25; ++i) h.write8(fe_picture_of_progress + i, i % 5);
        h.fill(gv_card_slots, 4 * card_slot_rec::size, 0);
    }

    void set_progress(uint32_t slot, std::initializer_list<uint32_t> nonzero) {
        for (uint32_t i : nonzero) h.write8(progress_of(slot) + i, 0x40 + i);
    }

    // A picture: identifier, flags and the word at +8 (the colour-table block length).
    void write_picture(uint32_t n, uint32_t flags, uint32_t block_len = 44, uint32_t id = picture_rec::id_value) {
        GuestData(h, picture_at(n)).u32(id).u32(flags).u32(block_len);
    }

    // The uploads made, with the rectangles read where a0 pointed.
    psxhost::Recorded<Upload> uploads() {
        psxhost::Recorded<Upload> out{"the uploads"};
        for (const CallRecord& c : h.calls_to(res_load_image_b)) {
            const GuestRecord r(h, c.a[0]);
            out.push_back({{r.s16(0), r.s16(2), r.s16(4), r.s16(6)}, c.a[1]});
        }
        return out;
    }

    uint32_t run(uint32_t slot) {
        h.clear_records();
        return h.call(upload_picture, {slot, 0xDEADBEEF});
    }
};

TEST_F(SlotPicture, ProgressIndexIsTheLastNonZeroByteOrOne) {
    struct Case {
        std::vector<uint32_t> nonzero;
        uint32_t index;
    };
    const Case cases[] = {
        {{}, 1}, {{0}, 0}, {{1}, 1}, {{3, 17}, 17}, {{24}, 24}, {{0, 24}, 24}, {{5, 2}, 5},
    };
    // The bytes around the 25 progress bytes of every record do not count.
    for (uint32_t s = 0; s < 4; ++s) {
        h.write8(progress_of(s) - 1, 0x7F);
        h.write8(progress_of(s) + 25, 0x7F);
    }
    uint32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << slot << ", case of index " << c.index);
        for (uint32_t s = 0; s < 4; ++s) h.fill(progress_of(s), 25, s == slot ? 0 : 0x11);
        for (uint32_t i : c.nonzero) h.write8(progress_of(slot) + i, 1);
        h.clear_records();
        EXPECT_EQ(h.call(progress_index, {slot}), c.index);
        EXPECT_TRUE(h.writes().empty());
        EXPECT_TRUE(h.call_sequence().empty());
        slot = (slot + 1) % 4;
    }
}

TEST_F(SlotPicture, UploadsByPictureKind) {
    struct Case {
        const char* name;
        uint32_t flags, block_len;
        std::vector<Upload> uploads;  // rect of slot 1 or the colour-table row, source offset in the picture
        bool reported;
    };
    const Rect clut{448, 253, 256, 1};
    const Rect slot1 = kSlotRects[1];
    const Case cases[] = {
        {"16-bit", 2, 0x99999999, {{slot1, 20}}, false},
        {"16-bit, high flag bits", 0x1F2, 0x99999999, {{slot1, 20}}, false},
        {"4-bit", 8, 44, {{clut, 20}, {slot1, 8 + 44 + 12}}, false},
        {"8-bit, length rounded down", 9, 526, {{clut, 20}, {slot1, 8 + 524 + 12}}, false},
        {"kind 0", 0, 44, {}, true},
        {"kind 1", 1, 44, {}, true},
        {"kind 3", 3, 44, {}, true},
        {"kind 10", 10, 44, {}, true},
        {"kind 15, high flag bits", 0xAB0F, 44, {}, true},
    };
    set_progress(1, {3, 17});  // index 17: picture 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_picture(2, c.flags, c.block_len);
        EXPECT_EQ(run(1), 0u);
        ASSERT_TRUE(h.faults().empty());
        std::vector<Upload> expect = c.uploads;
        for (Upload& u : expect) u.src += picture_at(2);
        EXPECT_EQ(uploads(), expect);
        const auto reports = h.calls_to(res_printf);
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(reports[0].a[0], fe_msg_bad_picture);
            EXPECT_EQ(reports[0].a[1], c.flags);
        }
        // The progress index comes first, for the slot asked about.
        ASSERT_FALSE(h.call_sequence().empty());
        EXPECT_EQ(h.call_sequence()[0], progress_index);
        EXPECT_EQ(h.calls_to(progress_index)[0].a[0], 1u);
        EXPECT_EQ(h.call_sequence().size(), 1 + c.uploads.size() + (c.reported ? 1 : 0));
    }
}

TEST_F(SlotPicture, PictureAndRowsFollowTheSlot) {
    // Slot 3 at index 0 shows picture 0; the slot number's low half picks the rectangle,
    // and the colour-table row is 252 + the slot number, stored as 16 bits.
    set_progress(3, {0});
    write_picture(0, 9);
    run(0x00010003);
    EXPECT_EQ(h.calls_to(progress_index).at(0).a[0], 3u);
    EXPECT_EQ(uploads(), (std::vector<Upload>{{{448, 255, 256, 1}, picture_at(0) + 20},
                                              {kSlotRects[3], picture_at(0) + 8 + 44 + 12}}));

    // An empty slot has index 1: picture 1.
    write_picture(1, 2);
    run(0);
    EXPECT_EQ(uploads(), (std::vector<Upload>{{kSlotRects[0], picture_at(1) + 20}}));
}

TEST_F(SlotPicture, WrongIdentifierIsSkippedSilently) {
    for (uint32_t id : {0u, 0x11u, 0x10000010u}) {
        SCOPED_TRACE(id);
        write_picture(1, 2, 44, id);
        EXPECT_EQ(run(2), 0u);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{progress_index}));
    }
}

TEST_F(SlotPicture, SlotOutsideTheFourRectanglesIsLeftAlone) {
    write_picture(1, 9);
    for (uint32_t slot : {4u, 0xFFFFFFFFu, 0x8000u, 0x7FFFu, 0x00050000u + 4}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(run(slot), 0u);
        ASSERT_TRUE(h.faults().empty());
        EXPECT_TRUE(h.call_sequence().empty());
        for (const WriteRecord& w : h.writes()) EXPECT_GE(w.norm, kFrame);  // its own frame only
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(SlotPicture, PictureNumberMustLeaveThePictureInMainRam) {
    const uint32_t last = (fe_picture_bank_end - fe_picture_bank) / fe_picture_size - 1;  // 226
    ASSERT_LE(picture_at(last) + fe_picture_size, fe_picture_bank_end);
    set_progress(0, {4});  // index 4
    struct Case {
        uint32_t picture;
        bool uploaded;
    };
    for (const Case& c : {Case{last, true}, Case{last + 1, false}, Case{255, false}}) {
        SCOPED_TRACE(c.picture);
        h.write8(fe_picture_of_progress + 4, c.picture);
        if (c.uploaded) write_picture(c.picture, 2);
        EXPECT_EQ(run(0), 0u);
        ASSERT_TRUE(h.faults().empty());  // nothing is read past the end of RAM
        EXPECT_EQ(h.calls_to(res_load_image_b).size(), c.uploaded ? 1u : 0u);
        EXPECT_TRUE(h.calls_to(res_printf).empty());
    }
}

TEST_F(SlotPicture, UploadsMustStayInsideThePicture) {
    struct Case {
        const char* name;
        uint32_t flags, block_len;
        Rect rect;       // rectangle of slot 2
        size_t uploads;  // 0: the picture is left alone
    };
    const Case cases[] = {
        {"16-bit, ends at the picture's end", 2, 0, {0, 0, 2, 643}, 1},     // 20 + 2572 = 2592
        {"16-bit, one row more", 2, 0, {0, 0, 2, 644}, 0},
        {"16-bit, negative width", 2, 0, {0, 0, -1, 1}, 0},
        {"4-bit, pixels end at the picture's end", 8, 1292, {0, 0, 16, 40}, 2},  // 8 + 1292 + 12 + 1280
        {"4-bit, block length 4 more", 8, 1296, {0, 0, 16, 40}, 0},
        {"8-bit, block length past everything", 9, 0xFFFFFFF0, {0, 0, 16, 40}, 0},
        {"8-bit, block length wrapping the address", 9, 0x80000000, {0, 0, 1, 1}, 0},
    };
    set_progress(2, {9});  // index 9: picture 4
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuestData(h, fe_picture_rects + 16).s16(c.rect.x).s16(c.rect.y).s16(c.rect.w).s16(c.rect.h);
        write_picture(4, c.flags, c.block_len);
        EXPECT_EQ(run(2), 0u);
        ASSERT_TRUE(h.faults().empty());
        EXPECT_EQ(h.calls_to(res_load_image_b).size(), c.uploads);
        EXPECT_TRUE(h.calls_to(res_printf).empty());
        if (c.uploads != 0) {
            EXPECT_EQ(uploads().back().rect, c.rect);
        }
    }
}

TEST_F(SlotPicture, ResumesThroughItsWrappers) {
    // After the colour-table upload: s0 = the colour-table block, s1 = slot, s2 = the
    // copied rectangles; the frame holds the caller's s0..s2 and ra.
    GuestData frame(h, kFrame + 16);
    for (const Rect& r : kSlotRects) frame.s16(r.x).s16(r.y).s16(r.w).s16(r.h);
    GuestData(h, kFrame + 56).u32s({0x2000, 0x2001, 0x2002, kReturnSentinel});
    write_picture(3, 8, 0x2F);
    h.set_reg(reg::s0, picture_at(3) + 8);
    h.set_reg(reg::s1, 2);
    h.set_reg(reg::s2, kFrame + 16);
    h.start(0x8013A5E0);
    h.set_reg(reg::sp, kFrame);
    EXPECT_EQ(h.run(), Outcome::Returned);
    ASSERT_TRUE(h.faults().empty());
    EXPECT_EQ(h.entries().at(0), 0x8013A5E0u);
    EXPECT_EQ(uploads(), (std::vector<Upload>{{kSlotRects[2], picture_at(3) + 8 + 0x2C + 12}}));
    EXPECT_EQ(h.reg(reg::v0), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.reg(reg::s0), 0x2000u);
    EXPECT_EQ(h.reg(reg::s1), 0x2001u);
    EXPECT_EQ(h.reg(reg::s2), 0x2002u);

    // After the progress index: v0 = the index, s0 = the slot number.
    h.clear_records();
    write_picture(2, 2);  // index 7: picture 2
    GuestData(h, kFrame + 56).u32s({0x2000, 0x2001, 0x2002, kReturnSentinel});
    h.set_reg(reg::v0, 7);
    h.set_reg(reg::s0, 1);
    h.set_reg(reg::s1, 1);
    h.set_reg(reg::s2, kFrame + 16);
    h.start(0x8013A528);
    h.set_reg(reg::sp, kFrame);
    EXPECT_EQ(h.run(), Outcome::Returned);
    EXPECT_EQ(h.entries().at(0), 0x8013A528u);
    EXPECT_EQ(uploads(), (std::vector<Upload>{{kSlotRects[1], picture_at(2) + 20}}));
}

}  // namespace
