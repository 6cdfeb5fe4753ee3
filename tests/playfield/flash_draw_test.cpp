// The hit-flash renderer (0x8013A8C0), run from the playfield module in the reference host:
// the projected vertex array laid out at gv_model_view, a synthetic primitive list and the
// primitive table, the facing tests through NCLIP on the host's GTE, and the packets read
// back from guest memory with their ordering-table links.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
constexpr uint32_t kOt = 0x80110000;        // 4032 entries
constexpr uint32_t kPackets = 0x80120000;
constexpr uint32_t kPrims = 0x80130000;
constexpr uint32_t kObj = 0x80131000;
constexpr uint32_t scratch = 0x1F800000;
constexpr uint32_t tri_case = 0x8013A934, quad_case = 0x8013AB4C, list_end = 0x8013A920;
constexpr uint32_t ot_entry_init = 0xAB00FFFF;   // byte 3 must stay, bits 0-23 end the chain

struct Vertex {
    int16_t x, y, z;
};

struct Packet {
    uint32_t link;        // bits 0-23 of word 0
    uint32_t words;       // byte 3 of word 0
    uint32_t colour_cmd;  // word 1
    std::vector<uint32_t> xy;
};

class FlashDraw : public HostTest {
protected:
    uint32_t next_prim = kPrims;

    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        reset();
    }
    // A fresh primitive table, ordering table, cursor and empty list.
    void reset() {
        next_prim = kPrims;
        // Codes 0x20, 0x24, 0x30, 0x34 are triangles, 0x28, 0x2C, 0x38, 0x3C quads; the
        // words between (codes with bit 0 or 1 set never reach them) end the list.
        for (uint32_t i = 0; i < prim_table_words; ++i) {
            const uint32_t code = 0x20 + i;
            uint32_t target = list_end;
            if (code % 4 == 0) target = (code & 0x08) ? quad_case : tri_case;
            h.write32(gv_prim_table + 4 * i, target);
        }
        for (uint32_t k = 0; k < 4032; ++k) h.write32(kOt + 4 * k, ot_entry_init);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        h.write32(kObj + obj_rec::prims, kPrims);
        h.fill(kPrims, 0x400, 0);
    }
    // Vertex k of the projected array.
    void vertex(uint32_t k, Vertex v) {
        h.write32(gv_model_view + 8 * k, (static_cast<uint32_t>(static_cast<uint16_t>(v.y)) << 16) | static_cast<uint16_t>(v.x));
        h.write16(gv_model_view + 8 * k + 4, static_cast<uint16_t>(v.z));
    }
    // A primitive of `size` words with its code and vertex indices.
    void prim(uint32_t code, std::vector<uint16_t> idx, uint32_t size) {
        h.write8(next_prim + 1, size);
        h.write8(next_prim + 3, code);
        for (size_t i = 0; i < idx.size(); ++i) h.write16(next_prim + 4 + 2 * static_cast<uint32_t>(i), idx[i]);
        next_prim += 4 * size;
    }
    void end_list() { h.write8(next_prim + 3, 0x40); }
    // A list of one polygon over vertices 0..n-1.
    void polygon(const std::vector<Vertex>& vs) {
        for (uint32_t k = 0; k < vs.size(); ++k) vertex(k, vs[k]);
        if (vs.size() == 3) prim(0x20, {0, 1, 2}, 7);
        else prim(0x28, {0, 1, 2, 3}, 9);
        end_list();
    }
    void run() {
        h.call(flash_draw, {kOt, gv_model_view, kObj});
        ASSERT_TRUE(h.faults().empty()) << h.faults().front();
    }
    uint32_t cursor() { return h.read32(gv_main + main_rec::packet_ptr); }
    Packet packet(uint32_t at) {
        Packet p;
        const uint32_t w0 = h.read32(at);
        p.link = w0 & 0xFFFFFF;
        p.words = w0 >> 24;
        p.colour_cmd = h.read32(at + 4);
        for (uint32_t i = 0; i < p.words - 1; ++i) p.xy.push_back(h.read32(at + 8 + 4 * i));
        return p;
    }
    uint32_t xy(Vertex v) { return (static_cast<uint32_t>(static_cast<uint16_t>(v.y)) << 16) | static_cast<uint16_t>(v.x); }
    // The slots whose entry no longer holds its first value.
    std::vector<uint32_t> linked_slots() {
        std::vector<uint32_t> out;
        for (uint32_t k = 0; k < 4032; ++k)
            if (h.read32(kOt + 4 * k) != ot_entry_init) out.push_back(k);
        return out;
    }
};

TEST_F(FlashDraw, TrianglesAreCulledByScreenFacingAndNearness) {
    struct Case {
        const char* what;
        std::vector<Vertex> vs;
        bool drawn;
    };
    const Case cases[] = {
        {"facing", {{0, 0, 100}, {10, 0, 100}, {0, 10, 100}}, true},
        {"facing away", {{0, 0, 100}, {0, 10, 100}, {10, 0, 100}}, false},
        {"NCLIP 1", {{0, 0, 100}, {1, 0, 100}, {0, 1, 100}}, true},
        {"NCLIP -1", {{0, 0, 100}, {0, 1, 100}, {1, 0, 100}}, false},
        {"NCLIP 0", {{0, 0, 100}, {5, 5, 100}, {10, 10, 100}}, true},
        {"all x above 384", {{385, 0, 100}, {395, 0, 100}, {385, 10, 100}}, false},
        {"one x at 384", {{384, 0, 100}, {395, 0, 100}, {385, 10, 100}}, true},
        {"all y above 240", {{0, 241, 100}, {10, 241, 100}, {0, 251, 100}}, false},
        {"one y at 240", {{0, 240, 100}, {10, 241, 100}, {0, 251, 100}}, true},
        {"left of and above the screen", {{-100, -100, 100}, {-90, -100, 100}, {-100, -90, 100}}, true},
        {"vertex 0 at depth 26", {{0, 0, 26}, {10, 0, 900}, {0, 10, 900}}, false},
        {"vertex 0 at depth 27", {{0, 0, 27}, {10, 0, -900}, {0, 10, -900}}, true},
        {"vertex 0 at depth -1", {{0, 0, -1}, {10, 0, 100}, {0, 10, 100}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        polygon(c.vs);
        run();
        EXPECT_EQ(cursor(), c.drawn ? kPackets + 20 : kPackets);
        EXPECT_EQ(linked_slots().size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(h.read8(scratch + 0x3F4), 2u);
    }
}

TEST_F(FlashDraw, ATriangleIsAWhiteFlatPacketAtTheHeadOfItsDepthSlot) {
    struct Case {
        int16_t z0, z1, z2;
        uint32_t slot;
    };
    const Case cases[] = {
        {100, 200, 300, 50},
        {28, -200, -200, 0},                          // (7 - 50 - 50) / 3 = -31, clamped
        {16124, 16124, 16124, 4031},
        {16128, 16128, 16128, 4031},                  // 4032, clamped
        {40, 40, 41, 10},
        {40, 40, 44, 10},                             // 31 / 3 toward zero
    };
    const Vertex a{-5, 7, 0}, b{10, 7, 0}, c{-5, 30, 0};
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.z0 << "," << t.z1 << "," << t.z2);
        reset();
        polygon({{a.x, a.y, t.z0}, {b.x, b.y, t.z1}, {c.x, c.y, t.z2}});
        run();
        EXPECT_EQ(linked_slots(), (std::vector<uint32_t>{t.slot}));
        EXPECT_EQ(h.read32(kOt + 4 * t.slot), (ot_entry_init & 0xFF000000) | (kPackets & 0xFFFFFF));
        EXPECT_EQ(h.read32(scratch + 0x3DC), t.slot);
        const Packet p = packet(kPackets);
        EXPECT_EQ(p.link, ot_entry_init & 0xFFFFFF);
        EXPECT_EQ(p.words, 4u);
        EXPECT_EQ(p.colour_cmd, 0x20FFFFFFu);
        EXPECT_EQ(p.xy, (std::vector<uint32_t>{xy(a), xy(b), xy(c)}));
    }
}

TEST_F(FlashDraw, AQuadIsSkippedOnlyWhenItsFirstHalfFacesAwayAndItsSecondHalfIsPositive) {
    struct Case {
        const char* what;
        std::vector<Vertex> vs;
        bool drawn;
    };
    const Case cases[] = {
        {"facing (first +, second -)", {{0, 0, 160}, {10, 0, 160}, {0, 10, 160}, {10, 10, 160}}, true},
        {"facing away (first -, second +)", {{0, 0, 160}, {0, 10, 160}, {10, 0, 160}, {10, 10, 160}}, false},
        {"first -, second -", {{0, 0, 160}, {0, 10, 160}, {10, 0, 160}, {1, 1, 160}}, true},
        {"first +, second +", {{0, 0, 160}, {10, 0, 160}, {0, 10, 160}, {1, 1, 160}}, true},
        {"first -, second 0", {{0, 0, 160}, {0, 10, 160}, {10, 0, 160}, {5, 5, 160}}, true},
        {"all x above 384", {{385, 0, 160}, {395, 0, 160}, {385, 10, 160}, {395, 10, 160}}, false},
        {"vertex 3 at x 384", {{385, 0, 160}, {395, 0, 160}, {385, 10, 160}, {384, 10, 160}}, true},
        {"all y above 240", {{0, 241, 160}, {10, 241, 160}, {0, 251, 160}, {10, 251, 160}}, false},
        {"vertex 3 at y 240", {{0, 241, 160}, {10, 241, 160}, {0, 251, 160}, {10, 240, 160}}, true},
        {"vertex 0 at depth 26", {{0, 0, 26}, {10, 0, 160}, {0, 10, 160}, {10, 10, 160}}, false},
        {"vertex 0 at depth -160", {{0, 0, -160}, {10, 0, 160}, {0, 10, 160}, {10, 10, 160}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        polygon(c.vs);
        run();
        EXPECT_EQ(cursor(), c.drawn ? kPackets + 24 : kPackets);
        if (!c.drawn) continue;
        const Packet p = packet(kPackets);
        EXPECT_EQ(p.words, 5u);
        EXPECT_EQ(p.colour_cmd, 0x28FFFFFFu);
        EXPECT_EQ(p.xy, (std::vector<uint32_t>{xy(c.vs[0]), xy(c.vs[1]), xy(c.vs[2]), xy(c.vs[3])}));
    }
}

TEST_F(FlashDraw, AQuadsSlotIsItsDepthsOverSixteenSummed) {
    struct Case {
        int16_t z[4];
        uint32_t slot;
    };
    const Case cases[] = {
        {{160, 160, 160, 160}, 40},
        {{16128, 16128, 16128, 16112}, 4031},
        {{16128, 16128, 16128, 16128}, 4031},         // 4032, clamped
        {{160, -160, -160, 15}, 0},                   // -10, clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z[0] << "," << c.z[3]);
        reset();
        polygon({{0, 0, c.z[0]}, {10, 0, c.z[1]}, {0, 10, c.z[2]}, {10, 10, c.z[3]}});
        run();
        EXPECT_EQ(linked_slots(), (std::vector<uint32_t>{c.slot}));
    }
}

TEST_F(FlashDraw, TheListRunsByTheSizeBytesUntilACodeOutsideThePolygons) {
    // Vertices 0..3 a facing quad, 4..6 a facing triangle, 7..9 one facing away.
    const std::vector<Vertex> vs = {{0, 0, 200}, {10, 0, 200}, {0, 10, 200}, {10, 10, 200},
                                    {20, 20, 400}, {30, 20, 400}, {20, 30, 400},
                                    {20, 20, 400}, {20, 30, 400}, {30, 20, 400}};
    for (uint32_t k = 0; k < vs.size(); ++k) vertex(k, vs[k]);
    prim(0x23, {4, 5, 6}, 5);                         // bits 0 and 1 ignored: a triangle
    prim(0x34, {7, 8, 9}, 9);                         // skipped, still steps by its size
    prim(0x2F, {0, 1, 2, 3}, 12);                     // 0x2C: a quad
    prim(0x3E, {0, 1, 2, 3}, 3);                      // 0x3C: a quad
    prim(0x30, {4, 5, 6}, 6);
    prim(0x1F, {4, 5, 6}, 6);                         // below 0x20: the end
    prim(0x20, {4, 5, 6}, 6);
    run();
    EXPECT_EQ(cursor(), kPackets + 20 + 24 + 24 + 20);
    EXPECT_EQ(h.read8(kPackets + 7), 0x20u);
    EXPECT_EQ(h.read8(kPackets + 20 + 7), 0x28u);
    EXPECT_EQ(h.read8(kPackets + 44 + 7), 0x28u);
    EXPECT_EQ(h.read8(kPackets + 68 + 7), 0x20u);
    // Both quads share slot 48 (4 x (200 >> 4)): the later packet heads the entry and links
    // to the earlier one.
    EXPECT_EQ(h.read32(kOt + 4 * 48) & 0xFFFFFF, (kPackets + 44) & 0xFFFFFF);
    EXPECT_EQ(h.read32(kPackets + 44) & 0xFFFFFF, (kPackets + 20) & 0xFFFFFF);
    EXPECT_EQ(h.read32(kPackets + 20) & 0xFFFFFF, ot_entry_init & 0xFFFFFF);
}

TEST_F(FlashDraw, ACodeOutsideThePolygonsFirstDrawsNothing) {
    for (uint32_t code : {0x1Fu, 0x40u, 0x00u, 0xFFu, 0x41u}) {
        SCOPED_TRACE(code);
        reset();
        prim(code, {0, 1, 2}, 5);
        prim(0x20, {0, 1, 2}, 5);
        polygon({{0, 0, 100}, {10, 0, 100}, {0, 10, 100}});
        run();
        EXPECT_EQ(cursor(), kPackets);
        EXPECT_TRUE(linked_slots().empty());
    }
}

TEST_F(FlashDraw, APrimitiveOfSizeZeroIsTheLastOne) {
    // Stepping by a size of 0 would draw the same primitive for ever; the list ends there.
    const std::vector<Vertex> vs = {{0, 0, 100}, {10, 0, 100}, {0, 10, 100}};
    for (uint32_t k = 0; k < 3; ++k) vertex(k, vs[k]);
    prim(0x20, {0, 1, 2}, 5);
    prim(0x20, {0, 1, 2}, 0);
    run();
    EXPECT_EQ(cursor(), kPackets + 40);
}

}  // namespace
