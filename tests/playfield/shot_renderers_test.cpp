// The playfield's shot renderers, player shots (0x80139888) and object shots (0x80139A74):
// the view loaded from gv_view_matrix into the host's GTE, every shot in flight projected by
// RTPS, drawn as a packet at the head of the ordering-table word, moved one step and freed
// once outside the play area.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "guest/playfield/routines.h"
#include "glyph_fixture.h"
#include "gte_view.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/view_services.h"

namespace {

using namespace pftest;
constexpr uint32_t kPlayerList = 0x80120000;
constexpr uint32_t kObjectList = 0x80121000;
constexpr uint32_t kEye = gv_main + main_rec::view_eye, kAt = gv_main + main_rec::view_at, kViewAux = gv_view_aux;

struct List {
    const char* name;
    uint32_t routine, list, entries, packet_size;
    int16_t offset;   // the vertex lies this far from the shot in x and y
    int shift;        // the shot moves by dir >> shift
};
const List kPlayer{"player shots", draw_player_shots, kPlayerList, 24, 40, 0, 5};
const List kObject{"object shots", draw_object_shots, kObjectList, 32, 24, -0x40, 8};

class ShotRenderers : public GlyphTest {
protected:
    void SetUp() override {
        GlyphTest::SetUp();
        view = install_view_services(h);
        h.write32(gv_player_shots, kPlayerList);
        h.write32(gv_object_shots, kObjectList);
        free_all();
        set_view(MatrixValue{});
        set_screen(192, 120, 328);
    }
    std::shared_ptr<ViewService> view;

    void free_all() {
        h.fill(kPlayerList, 24 * 12, 0);
        h.fill(kObjectList, 32 * 12, 0);
    }
    void set_view(const MatrixValue& m) { write_matrix(h, gv_view_matrix, m); }
    void set_screen(int ofx, int ofy, uint32_t hdist) { pftest::set_screen(h, ofx, ofy, hdist); }
    void put(const List& l, uint32_t i, int16_t x, int16_t y, int16_t dx, int16_t dy) {
        const uint32_t e = l.list + 12 * i;
        h.write16(e, static_cast<uint16_t>(x));
        h.write16(e + 2, static_cast<uint16_t>(y));
        h.write16(e + 4, 0xA40);
        h.write8(e + 6, 1);
        h.write8(e + 7, 1);
        h.write16(e + 8, static_cast<uint16_t>(dx));
        h.write16(e + 10, static_cast<uint16_t>(dy));
    }
    int16_t field(const List& l, uint32_t i, uint32_t off) { return static_cast<int16_t>(h.read16(l.list + 12 * i + off)); }
    bool active(const List& l, uint32_t i) { return h.read8(l.list + 12 * i + 7) != 0; }

    std::array<int16_t, 2> project(int16_t x, int16_t y, int16_t z) { return pftest::project(h, x, y, z); }
};

// The player-shot quad: a square of side |dir >> 8| whose back edge is centred on the
// projected point; the projection of (0, 0, 0xA40) through the identity view is the screen
// offset.
TEST_F(ShotRenderers, PlayerShotQuadLiesAlongItsDirection) {
    struct Case {
        int16_t dx, dy;
        std::array<std::array<int16_t, 2>, 4> v;
    };
    const Case cases[] = {
        {0x1000, 0, {{{116, 42}, {116, 58}, {100, 42}, {100, 58}}}},
        {0, 0, {{{100, 50}, {100, 50}, {100, 50}, {100, 50}}}},
        {0, 0x1000, {{{108, 66}, {92, 66}, {108, 50}, {92, 50}}}},
        {-0x1000, 0x800, {{{88, 66}, {80, 50}, {104, 58}, {96, 42}}}},
        {-1, -0x1FF, {{{98, 49}, {100, 47}, {99, 51}, {101, 49}}}},
    };
    set_screen(100, 50, 328);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        reset_frame();
        free_all();
        put(kPlayer, 0, 0, 0, c.dx, c.dy);
        h.call(draw_player_shots);
        ASSERT_EQ(chain(), std::vector<uint32_t>{kPackets});
        EXPECT_EQ(h.read8(kPackets + 3), 9u);
        const auto prims = decode_packet(h, kPackets);
        ASSERT_EQ(prims.size(), 1u);
        const GpuPrim& q = prims[0];
        EXPECT_EQ(q.kind, GpuPrim::Kind::TexturedQuad);
        EXPECT_EQ(q.code, 0x2F);
        EXPECT_EQ(q.clut, 0x3ADF);
        EXPECT_EQ(q.tpage, 0x0038);
        ASSERT_EQ(q.v.size(), 4u);
        const uint8_t uv[4][2] = {{0, 0}, {31, 0}, {0, 31}, {31, 31}};
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(q.v[k].x, c.v[k][0]);
            EXPECT_EQ(q.v[k].y, c.v[k][1]);
            EXPECT_EQ(q.v[k].u, uv[k][0]);
            EXPECT_EQ(q.v[k].v, uv[k][1]);
        }
        EXPECT_EQ(h.read8(kPackets + 4), 0xCCu);        // the colour bytes are not written
        EXPECT_EQ(field(kPlayer, 0, 0), c.dx >> 5);      // moved one step
        EXPECT_EQ(field(kPlayer, 0, 2), c.dy >> 5);
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + 40);
    }
}

// A shot on the edge of the play area stays in flight; one past it is freed, after this
// frame's packet and move.
TEST_F(ShotRenderers, ShotsPastTheEdgeAreFreedAfterOneMoreDraw) {
    struct Case {
        int16_t x, y;
        bool stays;
    };
    const Case cases[] = {
        {0x600, 0, true},    {0x601, 0, false},  {-0x600, 0, true},  {-0x601, 0, false},
        {0, 0x4C0, true},    {0, 0x4C1, false},  {0, -0x4C0, true},  {0, -0x4C1, false},
        {0x600, -0x4C0, true}, {0x7FFF, 0, false}, {-0x8000, 0x7FFF, false},
    };
    for (const List* l : {&kPlayer, &kObject}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l->name) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
            reset_frame();
            free_all();
            put(*l, 1, c.x, c.y, 0x100, -0x100);
            h.call(l->routine);
            EXPECT_EQ(active(*l, 1), c.stays);
            EXPECT_EQ(chain().size(), 1u);
            EXPECT_EQ(field(*l, 1, 0), static_cast<int16_t>(c.x + (0x100 >> l->shift)));
            EXPECT_EQ(field(*l, 1, 2), static_cast<int16_t>(c.y + (-0x100 >> l->shift)));
            EXPECT_EQ(field(*l, 1, 4), 0xA40);
            EXPECT_EQ(h.read8(l->list + 12 + 6), 1u);    // the owner stays
        }
    }
}

// Every shot goes through the view the game built: positions project as RTPS gives them with
// gv_view_matrix loaded, the object shots' sprites from the point 0x40 before the shot.
TEST_F(ShotRenderers, ShotsAreDrawnAtTheirProjectedPositions) {
    MatrixValue turned;   // a quarter turn about z, moved back
    turned.m[0] = 0;
    turned.m[1] = -4096;
    turned.m[3] = 4096;
    turned.m[4] = 0;
    turned.t[0] = 40;
    turned.t[1] = -24;
    turned.t[2] = 600;
    struct Case {
        const char* what;
        MatrixValue view;
    };
    const Case views[] = {{"identity", MatrixValue{}}, {"turned and moved", turned}};
    const int16_t spots[][2] = {{0, 0}, {800, -400}, {-1200, 1000}, {0x600, -0x4C0}};
    for (const Case& v : views) {
        for (const List* l : {&kPlayer, &kObject}) {
            SCOPED_TRACE(std::string(v.what) + ", " + l->name);
            set_view(v.view);
            reset_frame();
            free_all();
            for (uint32_t i = 0; i < 4; ++i) put(*l, 2 * i, spots[i][0], spots[i][1], 0, 0);
            h.clear_records();
            h.call(l->routine);
            const auto loads_r = h.calls_to(res_load_rotation);
            const auto loads_t = h.calls_to(res_load_translation);
            ASSERT_EQ(loads_r.size(), 1u);
            ASSERT_EQ(loads_t.size(), 1u);
            EXPECT_EQ(loads_r[0].a[0], gv_view_matrix);
            EXPECT_EQ(loads_t[0].a[0], gv_view_matrix);
            EXPECT_LT(loads_r[0].seq, loads_t[0].seq);
            const auto c = chain();
            ASSERT_EQ(c.size(), 4u);
            for (uint32_t i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                const uint32_t packet = c[3 - i];          // built in index order
                EXPECT_EQ(packet, kPackets + l->packet_size * i);
                const auto s = project(static_cast<int16_t>(spots[i][0] + l->offset),
                                       static_cast<int16_t>(spots[i][1] + l->offset), 0xA40);
                const auto prims = decode_packet(h, packet);
                const GpuPrim& p = prims.back();
                ASSERT_FALSE(p.v.empty());
                EXPECT_EQ(p.v.back().x, s[0]);             // the player quad's vertex 3 is S
                EXPECT_EQ(p.v.back().y, s[1]);
            }
        }
    }
}

// The object shots' sprite: draw mode, 16 x 16 texels at one of four images stepping with the
// frame counter and the entry.
TEST_F(ShotRenderers, ObjectShotImagesCycleWithTheFrameCounter) {
    struct Case {
        uint32_t entry, frame_count;
        uint8_t u;
    };
    const Case cases[] = {
        {3, 4, 0xC0}, {0, 0, 0xC0}, {0, 3, 0xC0}, {0, 4, 0xD0},  {0, 7, 0xD0},
        {0, 8, 0xE0}, {1, 8, 0xF0}, {2, 8, 0xC0}, {31, 0xFFFFFFFC, 0xE0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + " at " + std::to_string(c.frame_count));
        reset_frame();
        free_all();
        h.write32(kFrameCount, c.frame_count);
        put(kObject, c.entry, 16, 32, 0x1000, -0x1000);
        h.call(draw_object_shots);
        ASSERT_EQ(chain().size(), 1u);
        EXPECT_EQ(h.read8(kPackets + 3), 5u);
        const auto prims = decode_packet(h, kPackets);
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(h.read32(kPackets + 4), 0xE1000227u);
        EXPECT_EQ(prims[1].kind, GpuPrim::Kind::Sprite);
        EXPECT_EQ(prims[1].code, 0x65);
        EXPECT_EQ(prims[1].clut, 0x391F);
        EXPECT_EQ(prims[1].w, 16);
        EXPECT_EQ(prims[1].h, 16);
        EXPECT_EQ(prims[1].v[0].u, c.u);
        EXPECT_EQ(prims[1].v[0].v, 0);
        EXPECT_EQ(h.read8(kPackets + 8), 0xCCu);        // the colour bytes are not written
        EXPECT_EQ(field(kObject, c.entry, 0), 16 + 16);
        EXPECT_EQ(field(kObject, c.entry, 2), 32 - 16);
    }
}

// Packets go to the head of the word in entry order, so the GPU meets the highest entry
// first; free entries draw nothing; full lists use 960 and 768 bytes. The object shots
// drawn after the player shots come first in the chain.
TEST_F(ShotRenderers, PacketsFollowTheEntriesAndTheCursor) {
    for (const List* l : {&kPlayer, &kObject}) {
        SCOPED_TRACE(l->name);
        reset_frame();
        free_all();
        h.write32(kPacketPtr, kPackets + 0x10);
        h.call(l->routine);
        EXPECT_TRUE(chain().empty());
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + 0x10);
        reset_frame();
        for (uint32_t i = 0; i < l->entries; ++i) put(*l, i, static_cast<int16_t>(8 * i), 0, 0, 0);
        h.call(l->routine);
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + l->packet_size * l->entries);
        const auto c = chain();
        ASSERT_EQ(c.size(), l->entries);
        EXPECT_EQ(c.front(), kPackets + l->packet_size * (l->entries - 1));
        EXPECT_EQ(h.read32(kOtWord) & 0xFF000000u, kOtWordTop);
    }
    reset_frame();
    free_all();
    put(kPlayer, 5, 0, 0, 0, 0);
    put(kObject, 9, 0, 0, 0, 0);
    h.call(draw_player_shots);
    h.call(draw_object_shots);
    EXPECT_EQ(chain(), (std::vector<uint32_t>{kPackets + 40, kPackets}));
}

// The view the gameplay loops build: res_make_view_matrix from the eye toward the point
// fills gv_view_matrix, and the renderers project through it.
TEST_F(ShotRenderers, TheBuiltViewIsTheOneTheShotsGoThrough) {
    struct Case {
        const char* what;
        int16_t eye[3], at[3];
        int16_t m[9];
        int32_t t[3];
    };
    const Case cases[] = {
        {"the play's view", {0, 0, 0}, {0, 0, 4096}, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {0, 0, 0}},
        {"moved eye", {100, -50, 0}, {100, -50, 500}, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {-100, 50, 0}},
        {"toward +x", {0, 0, 0}, {4096, 0, 0}, {0, 0, -4096, 0, 4096, 0, 4096, 0, 0}, {0, 0, 0}},
        {"eye on the point", {7, 7, 7}, {7, 7, 7}, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t i = 0; i < 3; ++i) {
            h.write16(kEye + 2 * i, static_cast<uint16_t>(c.eye[i]));
            h.write16(kAt + 2 * i, static_cast<uint16_t>(c.at[i]));
        }
        h.write32(kViewAux, 0x5A5A5A5A);
        h.call(res_make_view_matrix, {kEye, kAt, gv_view_matrix, kViewAux, 0});
        const MatrixValue m = read_matrix(h, gv_view_matrix);
        for (int k = 0; k < 9; ++k) EXPECT_EQ(m.m[k], c.m[k]) << k;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m.t[k], c.t[k]) << k;
        EXPECT_EQ(h.read32(kViewAux), 0x5A5A5A5Au);
        reset_frame();
        free_all();
        put(kObject, 0, 640, -320, 0, 0);
        h.call(draw_object_shots);
        const auto s = project(640 - 0x40, -320 - 0x40, 0xA40);
        EXPECT_EQ(static_cast<int16_t>(h.read16(kPackets + 12)), s[0]);
        EXPECT_EQ(static_cast<int16_t>(h.read16(kPackets + 14)), s[1]);
    }
    ASSERT_EQ(view->made.size(), 4u);
    EXPECT_EQ(view->made[0].aux, kViewAux);
    // The identity view with the play's screen set-up shows (x, y) at (x / 8 + 192, y / 8 + 120).
    EXPECT_EQ(project(640, -320, 0xA40), (std::array<int16_t, 2>{192 + 80, 120 - 40}));
}

}  // namespace
