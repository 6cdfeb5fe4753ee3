// What the scenestream whole-flow runs share: the scenestream module in the reference host
// with the resident program stood in by the host library (disc drive, heap, frames and
// presentation, VRAM, loader, 3D and model services, primitive builders), a synthetic
// disc (scene data files and stream files as the scene player reads them), the overlay's
// guest data (scene and stream descriptors, handler table, case tables, VRAM rectangles,
// palette) and the resident data a scene starts from. Every routine of the module runs as
// translated; only the resident routines the host library lacks are stood in here.
//
// The stream frames are built from records that reach the real handlers: a camera, a
// single-matrix and a per-part model draw, a draw of a shared-model instance, a scene
// colour, a frame-select copy (whose source x names the stream frame), the tile copy into
// the VRAM rectangles, a drawing-state primitive and, on the last frame of a scene player's
// stream, the work-block release.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/disc.h"
#include "guest/scenestream/player.h"
#include "guest/scenestream/prims.h"
#include "guest/scenestream/scene_data.h"
#include "host/hardware/disc_drive.h"
#include "host/resident/file_load.h"
#include "host/testing/gpu_packets.h"
#include "host/resident/gpu_setup.h"
#include "host/resident/heap.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/hardware/vram.h"

namespace sstest {

using namespace psxhost;

// ---- routines of the module the flows look for in the call trace ----
constexpr uint32_t kSceneEntry = 0x80137AC0;
constexpr uint32_t kScenePlayer = 0x80136074;
constexpr uint32_t kScreenSave = 0x80136604;
constexpr uint32_t kTeardown = 0x801369E0;
constexpr uint32_t kStreamRoot = 0x80137248;
constexpr uint32_t kRootExit = 0x801378F0;
constexpr uint32_t kReadStart = 0x8013ADA0;
constexpr uint32_t kAudioSectionLoop = 0x801364B0;
constexpr uint32_t kCaptionSetUp = 0x8013A8A0;

// ---- the handler table: opcode -> handler ----
enum Op : uint8_t {
    op_select_copy = 0,   // 0x8013818C frame-select copy
    op_pose = 1,          // 0x80138F90 single-matrix draw from a pose
    op_parts = 2,         // 0x80138254 per-part draw from poses
    op_camera = 3,        // 0x8013800C camera (stream index 6 sends it to 0x80138094)
    op_colour = 4,        // 0x801382FC scene colour
    op_tiles = 5,         // 0x8013BBA8 tile copy into the VRAM rectangles
    op_flag = 6,          // 0x80138AC8 drawing-state primitive
    op_release = 7,       // 0x80137D74 work-block release
};
constexpr uint32_t kHandlers[] = {0x8013818C, 0x80138F90, 0x80138254, 0x8013800C,
                                  0x801382FC, 0x8013BBA8, 0x80138AC8, 0x80137D74};
constexpr uint32_t kCamera = 0x8013800C;

// ---- the scene data: a model block of four entries ----
// Entry 0: a kind-2 model (one part, ordering-table step 3); entry 1: a kind-2 model of two
// parts; entry 2: no object; entry 3: an instance of entry 0's model with a private,
// semi-transparent (rate 1) copy of its primitive list and of its colours.
constexpr uint32_t kEntries = 4;
constexpr uint32_t kModelA = 0x40, kModelB = 0x60;      // byte offsets of the model data in the block
constexpr uint32_t kShareFlags = scene_share_semi | (1u << scene_share_rate_shift) | scene_share_colors;
constexpr uint32_t kStepA = 3;
constexpr uint32_t kPartsB = 2;
constexpr uint32_t kColorsA = 2, kColorsB = 3, kElemsA = 5, kElemsB = 7;
constexpr uint32_t kWorkBlockSize = 4 * kColorsB + 8 * kElemsB;   // the largest counts of the scene

// Model data of a kind-2 entry as the host's res_bind_instance_model takes it: the data is
// also the primitive list (one item of `words` words) and its colour words begin at +16.
inline void put_model(std::vector<uint8_t>& b, uint32_t at, uint16_t step, uint16_t parts, uint16_t colors,
                      uint16_t elems, uint16_t words) {
    auto put16 = [&](uint32_t o, uint16_t v) {
        b[at + o] = static_cast<uint8_t>(v);
        b[at + o + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(0x00, static_cast<uint16_t>(words << 8));   // item 0: its length in words in byte +1
    put16(scene_model_hdr::step, step);
    put16(scene_model_hdr::part_count, parts);
    put16(scene_model_hdr::colors2, colors);
    put16(scene_model_hdr::elems2, elems);
    put16(scene_model_hdr::words2, words);
}

// The scene data part: the model block, padded to `size` bytes.
inline std::vector<uint8_t> scene_block(size_t size) {
    std::vector<uint8_t> b(std::max<size_t>(size, 0x80), 0);
    auto put32 = [&](uint32_t o, uint32_t v) {
        for (unsigned i = 0; i < 4; ++i) b[o + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, kEntries);
    put32(4, scene_kind_model2 << 24 | kModelA / 4);
    put32(8, scene_kind_model2 << 24 | kModelB / 4);
    put32(12, 0);
    put32(16, scene_kind_shared << 24 | 0u << 16 | kShareFlags);
    put_model(b, kModelA, kStepA, 1, kColorsA, kElemsA, 6);
    put_model(b, kModelB, 0, kPartsB, kColorsB, kElemsB, 8);
    for (size_t i = 0x80; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 13);
    return b;
}

// ---- payloads ----
inline void add16(std::vector<uint8_t>& v, int32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void add32(std::vector<uint8_t>& v, int32_t x) {
    add16(v, x);
    add16(v, x >> 16);
}
// A camera: distance d, then a view matrix_rec (identity, translation 0, 0, z).
inline std::vector<uint8_t> camera_payload(int32_t d, int32_t z) {
    std::vector<uint8_t> p;
    add32(p, d);
    for (int i = 0; i < 9; ++i) add16(p, i % 4 == 0 ? 4096 : 0);
    add16(p, 0);
    add32(p, 0);
    add32(p, 0);
    add32(p, z);
    return p;
}
inline std::vector<uint8_t> pose_payload(int x, int y, int z) {
    std::vector<uint8_t> p;
    for (int v : {x, y, z, 0, 0, 0}) add16(p, v);
    return p;
}

// The frame-select copy of stream frame k: the row of 16 x 16 rectangles from (512, 0); the
// k-th is copied onto the first, so the copy's source x is 512 + 16 k.
constexpr int16_t kSelectX = 512, kSelectW = 16;
inline std::vector<uint8_t> select_payload(uint32_t k) {
    std::vector<uint8_t> p;
    for (int v : {int{kSelectX}, 0, int{kSelectW}, 16, static_cast<int>(k), 0}) add16(p, v);   // padded to a word
    return p;
}
constexpr uint8_t kSceneColour[4] = {10, 20, 30, 40};

// Stream frame k of `count`: the records named above; the last frame carries the end mark,
// and the work-block release when `release` (only the scene player's set-up allocates the
// model work block; the stream root allocates none). Every record keeps the frame's word
// alignment (the camera handler reads its payload with word loads).
inline std::vector<uint8_t> stream_frame_of(uint32_t k, uint32_t count, bool release) {
    const bool last = k + 1 == count;
    std::vector<StreamRecord> r;
    r.push_back({op_camera, 0, camera_payload(300 + static_cast<int32_t>(k), 1000 + static_cast<int32_t>(k))});
    r.push_back({op_pose, 0, pose_payload(static_cast<int>(k), 2, 3)});
    std::vector<uint8_t> parts = pose_payload(1, 0, 0);
    const std::vector<uint8_t> second = pose_payload(0, static_cast<int>(k), 0);
    parts.insert(parts.end(), second.begin(), second.end());
    r.push_back({op_parts, 1, parts});
    r.push_back({op_pose, 3, pose_payload(4, 5, 6)});
    if (k == 0) r.push_back({op_colour, 0, {kSceneColour[0], kSceneColour[1], kSceneColour[2], kSceneColour[3]}});
    r.push_back({op_select_copy, 0, select_payload(k)});
    r.push_back({op_tiles, 0, {}});
    r.push_back({op_flag, 0, {}});
    if (release && last) r.push_back({op_release, 0, {}});
    return stream_frame(r, last ? kLastFrameMark : 0);
}
inline std::vector<std::vector<uint8_t>> stream_of(uint32_t count, bool release) {
    std::vector<std::vector<uint8_t>> frames;
    for (uint32_t k = 0; k < count; ++k) frames.push_back(stream_frame_of(k, count, release));
    return frames;
}

// ---- the overlay's guest data ----
constexpr uint32_t kNames = 0x8013CA00;                 // file names, 16 bytes each
constexpr int16_t kVramRects[6][4] = {{100, 100, 8, 8}, {100, 356, 8, 8}, {960, 0, 16, 16},
                                      {976, 0, 16, 16}, {960, 16, 16, 16}, {976, 16, 16, 16}};
constexpr int16_t kTileRect[4] = {0, 0, 16, 16};
constexpr int16_t kPaletteRect[4] = {768, 480, 16, 2};
// The closing fade's cases by kind: 0, 3, 6 blend 1; 1, 4, 7 blend 2; 2, 5, 8 one frame.
constexpr uint32_t kFadeBlend1 = 0x80137068, kFadeBlend2 = 0x80137074, kFadeOneFrame = 0x80137080;
constexpr uint32_t kFadeCases[3] = {kFadeBlend1, kFadeBlend2, kFadeOneFrame};

// The next-mode case blocks, selector s -> block s.
struct CaseBlock {
    uint32_t pc;
    uint16_t mode;
    int scene;           // -1: main_rec.scene_id not written
    int option;          // -1: res_set_mode_option not called, else its a0
    bool status;         // res_set_status(11, 5) before the mode
};
constexpr CaseBlock kCaseBlocks[9] = {
    {0x80137B5C, 8, 1, -1, false},  {0x80137B80, 13, -1, 1, false}, {0x80137BA8, 3, -1, -1, false},
    {0x80137BC4, 11, 78, -1, false}, {0x80137C18, 29, -1, 4, false}, {0x80137C40, 13, -1, 5, false},
    {0x80137C68, 35, -1, -1, false}, {0x80137C84, 10, 6, -1, true},  {0x80137CB4, 11, 86, -1, false},
};

// ---- resident data the scenes start from ----
constexpr uint32_t kPrevCallback = 0x80051000;           // the vertical-blank callback in force
constexpr uint32_t kProjDist = 512;                      // res_get_projection_distance
constexpr uint16_t kOldMode = 0x4444, kOldScene = 0x5555;
constexpr uint32_t kBufIndex = gv_main + main_rec::buf_index;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kHeld = gv_input + input_rec::held;
constexpr uint32_t kHeld2 = gv_input + input_rec::held2;
constexpr uint32_t cfg(uint32_t field) { return gv_render_cfg + field; }
constexpr uint32_t ot_of(uint32_t b) { return ss_ot0 + frame_buf_rec::size * b; }

// The VRAM pixels a rectangle holds at the start: a pattern of its own.
inline uint16_t start_pixel(int x, int y) { return static_cast<uint16_t>((x * 31 + y * 17) & 0x7FFF); }

// What a presented frame of a stream shows.
struct StreamPicture {
    int frame = -1;                 // the stream frame its frame-select copy names (-1: none)
    int transition = -1;            // level of the opening transition's rectangle (-1: none)
    int fade = -1;                  // colour of the fade rectangle (-1: none)
    uint32_t fade_mode = 0;         // its draw-mode word's low 24 bits
    int marker = -1;                // the frame count res_draw_world_b left in the extra table
};

// The primitives of a presented frame in drawing order, each with its ordering-table entry.
inline std::vector<std::string> prims_text(const std::vector<GpuPrim>& prims) {
    std::vector<std::string> out;
    for (const GpuPrim& g : prims) out.push_back(std::to_string(g.ot_entry) + " " + to_string(g));
    return out;
}
inline std::string copy_text(int entry, int sx, int sy, int dx, int dy, int w, int h) {
    auto xy = [](int x, int y) { return hex8(static_cast<uint32_t>(y) << 16 | (static_cast<uint32_t>(x) & 0xFFFF)); };
    return std::to_string(entry) + " raw 01 01000000 80000000 " + xy(sx, sy) + " " + xy(dx, dy) + " " + xy(w, h);
}
// Stream frame k presented from buffer b, in drawing order: at entry 4095 the drawing-state
// primitive, linked after the frame-select copy; at entry 0, drawn last, the tile copy's
// drawing-state primitive, then its six copies from the last tile to the first, each taking
// the tile at 64 i on the line of buffer b's drawing offset (0 or 256) to its VRAM rectangle.
inline std::vector<std::string> stream_prims(uint32_t k, uint32_t b) {
    const std::string flag = " raw 01 01000000 E6000001";
    std::vector<std::string> out{"4095" + flag,
                                 copy_text(4095, kSelectX + kSelectW * static_cast<int>(k), 0, kSelectX, 0, kSelectW, 16),
                                 "0" + flag};
    for (int i = 5; i >= 0; --i)
        out.push_back(copy_text(0, 64 * i, b == 0 ? 0 : 256, kVramRects[i][0], kVramRects[i][1], kTileRect[2], kTileRect[3]));
    return out;
}

// One scene of the player: its descriptor's own bytes and its two files.
struct Scene {
    uint8_t vsync = 2, ring = 4, fade_kind = 0;
    uint32_t flags = 0;              // the data file's header: flags and frame limit
    uint32_t limit = 0;
    uint32_t frames = 6;             // stream frames; the last one carries the end mark
    uint32_t install = 0;            // bytes of the install part (0: none)
    uint32_t data = 2500;            // bytes of the scene data part
    int missing = -1;                // the stream frame that never comes (-1: none)
};

class FlowTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        h.set_step_limit(20000000);
        fresh();
    }

    // The host's stand-ins, the disc, the overlay's data and the resident data anew (also
    // between the cases of a table).
    void fresh() {
        h.clear_records();
        begins = 0;
        pads.clear();
        installed.clear();
        install_size = 0;
        h.fill(ss_scene_data_buf, gv_ss_vram_save - ss_scene_data_buf, 0);
        drive = install_disc_drive(h);
        drive->read_start_cycles = 4000;
        drive->sector_cycles = 8000;
        install_vsync_services(h);
        frames = install_frame_services(h);
        frames->areas_from_buffers = true;
        frames->service_starts_frames = true;
        frames->on_begin = [this](Host& host) {
            ++begins;
            auto it = pads.find(begins);
            if (it != pads.end()) host.write32(kHeld, it->second);
        };
        vram = install_vram(h);
        loader = install_load_services(h);
        loader->polls_while_loading = 1;
        heap = install_heap(h);
        gpu = install_gpu_setup(h);
        install_3d_services(h);
        models = install_model_services(h);
        install_scene_draw_services(h);
        install_scene_math_services(h);
        install_runtime_services(h);
        stand_in_missing_resident();
        lay_out_overlay();
        lay_out_resident();
    }

    // The resident routines the host library has no stand-in for.
    void stand_in_missing_resident() {
        for (uint32_t pc : {res_control_audio, res_set_service_flag, res_set_screen_offset, res_set_scene_color,
                            res_set_scene_matrix, res_set_display_enabled, res_draw_world, res_set_mode_option,
                            res_set_status, res_init_scene_screen, res_printf, res_set_system_flag, res_finish_scene,
                            res_run_model_pass, res_service_frame_b, res_step_scene, res_run_effect_pass}) {
            h.stand_in_value(pc, 0);
        }
        h.stand_in_value(res_get_projection_distance, kProjDist, "res_get_projection_distance");
        h.stand_in(
            res_install_data,
            [this](Host& host) {
                installed = host.read_bytes(host.arg(0), install_size);
                host.ret(0);
            },
            "res_install_data");
        // The opening transition's overlay: a rectangle of colour `level` at entry 0.
        h.stand_in(
            res_draw_transition,
            [](Host& host) {
                link_packet(host, ot_of(host.read32(kBufIndex)), {0x60000000u | (host.arg(2) & 0xFF), 0, 0x00F00180});
                host.ret(0);
            },
            "res_draw_transition");
        // The resident world pass draws into the buffer's extra table: a draw-mode word
        // naming the frame count.
        h.stand_in(
            res_draw_world_b,
            [](Host& host) {
                const uint32_t b = host.read32(kBufIndex);
                link_packet(host, ss_frame_field(b, frame_buf_rec::extra_ot), {0xE1000000u | host.read32(kFrameCount)});
                host.ret(0);
            },
            "res_draw_world_b");
        h.stand_in_value(kPrevCallback, 0, "the vertical-blank callback before the scene");
    }

    // A packet of the given words at the packet cursor, linked at the head of `entry`.
    static void link_packet(Host& host, uint32_t entry, const std::vector<uint32_t>& words) {
        const uint32_t p = host.read32(gv_main + main_rec::packet_ptr);
        const uint32_t old = host.read32(entry);
        host.guest_write(p, 4, static_cast<uint32_t>(words.size()) << 24 | (old & 0xFFFFFF));
        for (size_t i = 0; i < words.size(); ++i) host.guest_write(p + 4 + 4 * static_cast<uint32_t>(i), 4, words[i]);
        host.guest_write(entry, 4, (old & 0xFF000000) | (p & 0xFFFFFF));
        host.guest_write(gv_main + main_rec::packet_ptr, 4, p + 4 + 4 * static_cast<uint32_t>(words.size()));
    }

    void lay_out_overlay() {
        for (uint32_t i = 0; i < ss_handler_room; ++i) h.write32(gv_ss_handler_table + 4 * i, 0);
        for (uint32_t op = 0; op < std::size(kHandlers); ++op) h.write32(gv_ss_handler_table + 4 * op, kHandlers[op]);
        for (uint32_t k = 0; k < ss_fade_case_count; ++k) h.write32(gv_ss_fade_cases + 4 * k, kFadeCases[k % 3]);
        for (uint32_t s = 0; s < ss_next_mode_count; ++s) h.write32(gv_ss_next_mode_cases + 4 * s, kCaseBlocks[s].pc);
        h.write32(gv_ss_stream_ring, 0);
        h.write32(scene_read_busy, 0);
        h.write32(gv_ss_max_elem_count, 0);
        h.write32(gv_ss_max_color_count, 0);
        for (uint32_t i = 0; i < 6; ++i)
            for (uint32_t f = 0; f < 4; ++f) h.write16(scene_vram_rects + 8 * i + 2 * f, static_cast<uint16_t>(kVramRects[i][f]));
        h.write32(scene_vram_rect_count, 0);
        for (uint32_t f = 0; f < 4; ++f) {
            h.write16(scene_tile_rect + 2 * f, static_cast<uint16_t>(kTileRect[f]));
            h.write16(gv_ss_palette_rect + 2 * f, static_cast<uint16_t>(kPaletteRect[f]));
        }
        for (uint32_t i = 0; i < 32; ++i) h.write16(gv_ss_palette_save + 2 * i, 0x7000 + i);
        for (uint32_t n = 0; n < 14; ++n) h.fill(gv_ss_stream_descs + stream_desc_rec::size * n, stream_desc_rec::size, 0);
    }

    void lay_out_resident() {
        h.set_interrupt_routine(kPrevCallback);
        h.write16(gv_main + main_rec::game_mode, kOldMode);
        h.write16(gv_main + main_rec::scene_id, kOldScene);
        h.write32(kBufIndex, 0);
        h.write32(kHeld, 0);
        h.write32(kHeld2, 0);
        for (uint32_t b : {0u, 1u}) {
            h.write32(ss_frame_field(b, frame_buf_rec::packet_area), b == 0 ? ss_std_packets0 : ss_std_packets1);
            h.write16(ss_frame_field(b, frame_buf_rec::disp_env + disp_env_rec::y), b == 0 ? 256 : 0);
            h.write8(ss_frame_field(b, frame_buf_rec::clear_flag), 1);
        }
        for (uint32_t off = 0x1C; off < 0x30; ++off) h.write8(cfg(off), 0xA0 + off);
        write_matrix(h, gv_camera_matrix, MatrixValue{});
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 1024; ++x) vram->set(x, y, start_pixel(x, y));
        render_before = h.read_bytes(cfg(0x1C), 0x14);
    }

    // The pixels of a rectangle as VRAM holds them now.
    std::vector<uint16_t> vram_of(const int16_t r[4]) const { return vram->read(VramRect{r[0], r[1], r[2], r[3]}); }
    static std::vector<uint16_t> start_pixels(const int16_t r[4]) {
        std::vector<uint16_t> px;
        for (int y = 0; y < r[3]; ++y)
            for (int x = 0; x < r[2]; ++x) px.push_back(start_pixel(r[0] + x, r[1] + y));
        return px;
    }

    // A presented frame read back.
    static StreamPicture picture_of(const FrameService::Frame& f) {
        StreamPicture p;
        for (const GpuPrim& g : f.prims) {
            if (g.kind == GpuPrim::Kind::Raw && g.words.size() == 5 && g.words[1] == 0x80000000 && g.ot_entry == 4095) {
                p.frame = (static_cast<int16_t>(g.words[2] & 0xFFFF) - kSelectX) / kSelectW;
            } else if (g.kind == GpuPrim::Kind::Rect && g.code == 0x60) {
                p.transition = static_cast<int>(g.color);
            } else if (g.kind == GpuPrim::Kind::Rect && g.code == 0x63) {
                p.fade = static_cast<int>(g.color & 0xFF);
            } else if (g.kind == GpuPrim::Kind::DrawMode) {
                p.fade_mode = g.mode;
            }
        }
        for (const GpuPrim& g : f.extra) {
            if (g.kind == GpuPrim::Kind::DrawMode) p.marker = static_cast<int>(g.mode);
        }
        return p;
    }

    // The stream frames each presented frame shows, in order (frames without a frame-select
    // copy left out).
    std::vector<int> stream_frames_presented() const {
        std::vector<int> out;
        for (const FrameService::Frame& f : frames->presented) {
            const StreamPicture p = picture_of(f);
            if (p.frame >= 0) out.push_back(p.frame);
        }
        return out;
    }

    // The stream frames whose records were walked, in order: the frame-select copies asked
    // of the host (one per walked frame).
    std::vector<int> stream_frames_walked() const {
        std::vector<int> out;
        for (const VramCopyPrim& c : gpu->copies) {
            if (c.dx == kSelectX && c.dy == 0) out.push_back((c.x - kSelectX) / kSelectW);
        }
        return out;
    }

    // The scene player's scene s: its descriptor (file names at kNames + 32 s), its data file
    // and its stream file.
    static uint32_t data_sector(uint32_t s) { return 1000 + 100 * s; }
    static uint32_t stream_sector(uint32_t s) { return 3000 + 200 * s; }
    static uint32_t desc(uint32_t s) { return gv_ss_scene_descs + scene_desc_rec::size * s; }

    void add_scene(uint32_t s, const Scene& sc) {
        const std::string data_name = "SCENE" + std::to_string(s) + ".DAT", stream_name = "SCENE" + std::to_string(s) + ".STR";
        h.write_string(kNames + 32 * s, data_name);
        h.write_string(kNames + 32 * s + 16, stream_name);
        h.fill(desc(s), scene_desc_rec::size, 0);
        h.write8(desc(s) + scene_desc_rec::vsync, sc.vsync);
        h.write8(desc(s) + scene_desc_rec::ring_sectors, sc.ring);
        h.write8(desc(s) + scene_desc_rec::fade_kind, sc.fade_kind);
        h.write32(desc(s) + scene_desc_rec::data_name, kNames + 32 * s);
        h.write32(desc(s) + scene_desc_rec::stream_name, kNames + 32 * s + 16);
        SceneFile f;
        f.hdr_word = 0xC0DE0000 + s;
        f.flags = sc.flags;
        f.frame_limit = sc.limit;
        for (uint32_t i = 0; i < sc.install; ++i) f.install.push_back(static_cast<uint8_t>(0x5A ^ i));
        f.data = scene_block(sc.data);
        drive->add_file(data_name, data_sector(s), scene_file(f));
        drive->add_stream_file(stream_name, stream_sector(s), stream_of(sc.frames, true));
        if (sc.missing >= 0) drive->withhold[static_cast<uint32_t>(sc.missing)] = kNever;
        install_size = sc.install;
        data_part = f.data;
        install_part = f.install;
    }

    std::shared_ptr<DiscDrive> drive;
    std::shared_ptr<FrameService> frames;
    std::shared_ptr<Vram> vram;
    std::shared_ptr<LoadService> loader;
    std::shared_ptr<HeapService> heap;
    std::shared_ptr<GpuSetupService> gpu;
    std::shared_ptr<ModelService> models;
    std::map<uint32_t, uint32_t> pads;       // res_begin_frame call number (from 1) -> input_rec.held from then on
    uint32_t begins = 0;
    std::vector<uint8_t> installed;          // what lay in the install area when it was handed over
    size_t install_size = 0;
    std::vector<uint8_t> render_before;      // gv_render_cfg +0x1C..+0x2F at the start
    std::vector<uint8_t> data_part, install_part;   // the parts of the scene data file added last
};

}  // namespace sstest
