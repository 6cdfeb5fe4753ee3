#include "host/hardware/gpu.h"

#include <algorithm>

namespace psxhost {

namespace {

bool poly_line_end(uint32_t w) { return (w & 0xF000F000) == 0x50005000; }

int sign11(uint32_t v) { return static_cast<int>(v << 21) >> 21; }

// A rectangle's size word: widths 1-1024 and heights 1-512 (0 standing for the largest).
VramRect transfer_rect(uint32_t xy, uint32_t wh) {
    VramRect r;
    r.x = static_cast<int16_t>(xy & 0x3FF);
    r.y = static_cast<int16_t>((xy >> 16) & 0x1FF);
    r.w = static_cast<int16_t>(((wh - 1) & 0x3FF) + 1);
    r.h = static_cast<int16_t>((((wh >> 16) - 1) & 0x1FF) + 1);
    return r;
}

uint16_t pixel_of(uint32_t color) { return vram_pixel(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

}  // namespace

uint32_t Gpu::status() const {
    uint32_t s = draw_mode & 0x7FF;
    s |= (draw_mode >> 11 & 1) << 15;
    s |= (mask & 3) << 11;
    s |= (display_mode >> 7 & 1) << 14;
    s |= (display_mode >> 6 & 1) << 16;
    s |= (display_mode & 0x3F) << 17;
    if (display_off) s |= 1u << 23;
    if (irq) s |= 1u << 24;
    const bool ready = !hold_not_ready;
    const bool send = download_.left != 0;
    if (ready) s |= kGpuReadyCommand | kGpuReadyBlock;
    if (send) s |= kGpuReadySend;
    const bool request = dma_dir == 1 ? true : dma_dir == 2 ? ready : dma_dir == 3 ? send : false;
    if (request) s |= 1u << 25;
    s |= (dma_dir & 3) << 29;
    s |= extra_status & ~kDisplayField;
    if (field) s |= kDisplayField;
    return s;
}

uint32_t Gpu::read() {
    if (download_.left == 0) return read_latch_;
    const uint32_t lo = take_pixel(download_);
    const uint32_t hi = download_.left != 0 ? take_pixel(download_) : 0;
    return lo | hi << 16;
}

void Gpu::put_pixel(Transfer& t, uint16_t px) {
    const uint32_t w = static_cast<uint32_t>(t.r.w);
    vram->set(t.r.x + static_cast<int>(t.next % w), t.r.y + static_cast<int>(t.next / w), px);
    ++t.next;
    --t.left;
}

uint16_t Gpu::take_pixel(Transfer& t) {
    const uint32_t w = static_cast<uint32_t>(t.r.w);
    const uint16_t px = vram->at(t.r.x + static_cast<int>(t.next % w), t.r.y + static_cast<int>(t.next / w));
    ++t.next;
    --t.left;
    return px;
}

void Gpu::clear_commands() {
    pending_.clear();
    upload_ = Transfer{};
    download_ = Transfer{};
}

void Gpu::gp0(uint32_t w) {
    ++gp0_words;
    if (upload_.left != 0) {
        put_pixel(upload_, static_cast<uint16_t>(w));
        if (upload_.left != 0) put_pixel(upload_, static_cast<uint16_t>(w >> 16));
        return;
    }
    pending_.push_back(w);
    const uint8_t code = static_cast<uint8_t>(pending_[0] >> 24);
    const unsigned n = gp0_fixed_words(code);
    if (n == 0) {
        if (pending_.size() < 4 || !poly_line_end(w)) return;   // two points at least, then the end word
    } else if (pending_.size() < n) {
        return;
    }
    execute();
    pending_.clear();
}

void Gpu::draw_rect(uint32_t color, uint32_t xy, uint32_t wh) {
    const int ox = sign11(offset), oy = sign11(offset >> 11);
    const int x0 = sign11(xy) + ox, y0 = sign11(xy >> 16) + oy;
    const int w = static_cast<int>(wh & 0x3FF), h = static_cast<int>((wh >> 16) & 0x1FF);
    const int left = static_cast<int>(area_tl & 0x3FF), top = static_cast<int>((area_tl >> 10) & 0x3FF);
    const int right = std::min(static_cast<int>(area_br & 0x3FF), 1023);
    const int bottom = std::min(static_cast<int>((area_br >> 10) & 0x3FF), 511);
    const uint16_t px = static_cast<uint16_t>(pixel_of(color) | ((mask & 1) != 0 ? 0x8000 : 0));
    for (int y = std::max(y0, top); y < y0 + h && y <= bottom; ++y) {
        for (int x = std::max(x0, left); x < x0 + w && x <= right; ++x) {
            if ((mask & 2) != 0 && (vram->at(x, y) & 0x8000) != 0) continue;
            vram->set(x, y, px);
        }
    }
}

void Gpu::execute() {
    const std::vector<uint32_t>& w = pending_;
    const uint8_t code = static_cast<uint8_t>(w[0] >> 24);
    for (GpuPrim& p : decode_words(w)) commands.push_back(std::move(p));
    switch (code) {
    case 0xE1: draw_mode = w[0] & 0xFFFFFF; return;
    case 0xE2: tex_window = w[0] & 0xFFFFFF; return;
    case 0xE3: area_tl = w[0] & 0xFFFFFF; return;
    case 0xE4: area_br = w[0] & 0xFFFFFF; return;
    case 0xE5: offset = w[0] & 0xFFFFFF; return;
    case 0xE6: mask = w[0] & 3; return;
    case 0x02: {
        // The fill: x in steps of 16, the width rounded up to 16; no drawing area, no mask.
        const int x = static_cast<int>(w[1] & 0x3F0), y = static_cast<int>((w[1] >> 16) & 0x1FF);
        const int fw = static_cast<int>(((w[2] & 0x3FF) + 0xF) & ~0xFu), fh = static_cast<int>((w[2] >> 16) & 0x1FF);
        const uint16_t px = pixel_of(w[0]);
        for (int row = 0; row < fh; ++row) {
            for (int col = 0; col < fw; ++col) vram->set(x + col, y + row, px);
        }
        return;
    }
    case 0x60:
    case 0x61: draw_rect(w[0], w[1], w[2]); return;
    default: break;
    }
    if (code >= 0x80 && code < 0xA0) {
        const VramRect src = transfer_rect(w[1], w[3]);
        VramRect dst = transfer_rect(w[2], w[3]);
        vram->write(dst, vram->read(src));
    } else if (code >= 0xA0 && code < 0xC0) {
        upload_.r = transfer_rect(w[1], w[2]);
        upload_.next = 0;
        upload_.left = static_cast<uint32_t>(upload_.r.w) * static_cast<uint32_t>(upload_.r.h);
    } else if (code >= 0xC0 && code < 0xE0) {
        download_.r = transfer_rect(w[1], w[2]);
        download_.next = 0;
        download_.left = static_cast<uint32_t>(download_.r.w) * static_cast<uint32_t>(download_.r.h);
    }
}

void Gpu::gp1(uint32_t w) {
    gp1_log.push_back(w);
    const uint32_t cmd = w >> 24, arg = w & 0xFFFFFF;
    switch (cmd) {
    case 0x00:
        display_off = true;
        irq = false;
        dma_dir = 0;
        display_start = h_range = v_range = display_mode = 0;
        draw_mode = tex_window = area_tl = area_br = offset = mask = 0;
        clear_commands();
        return;
    case 0x01: clear_commands(); return;
    case 0x02: irq = false; return;
    case 0x03: display_off = (arg & 1) != 0; return;
    case 0x04: dma_dir = arg & 3; return;
    case 0x05: display_start = arg; return;
    case 0x06: h_range = arg; return;
    case 0x07: v_range = arg; return;
    case 0x08: display_mode = arg; return;
    case 0x09: tex_disable_allowed = (arg & 1) != 0; return;
    default: break;
    }
    if (cmd >= 0x10 && cmd < 0x20) {
        switch (arg & 0xF) {
        case 2: read_latch_ = tex_window; break;
        case 3: read_latch_ = area_tl; break;
        case 4: read_latch_ = area_br; break;
        case 5: read_latch_ = offset; break;
        case 7: read_latch_ = version; break;
        default: break;
        }
    }
}

void Gpu::end_frame(uint64_t vblank) {
    frames.push_back(GpuFrame{vblank, std::move(commands)});
    commands.clear();
    field = !field;
}

std::shared_ptr<Gpu> install_gpu(Host& h, std::shared_ptr<Vram> vram) {
    auto gpu = std::make_shared<Gpu>();
    gpu->vram = vram ? std::move(vram) : std::make_shared<Vram>();
    Host* host = &h;
    auto word_only = [host](uint32_t addr, unsigned width) {
        if (width == 4 && (addr & 3) == 0) return true;
        host->fault("the GPU ports are accessed only as words");
        return false;
    };
    h.io_device(
        kGpuData, 4,
        [gpu, word_only](uint32_t addr, unsigned width) -> uint32_t {
            return word_only(addr, width) ? gpu->read() : 0;
        },
        [gpu, word_only](uint32_t addr, unsigned width, uint32_t v) {
            if (word_only(addr, width)) gpu->gp0(v);
        });
    h.io_device(
        kGpuControl, 4,
        [gpu](uint32_t addr, unsigned width) -> uint32_t {
            ++gpu->status_reads;
            const uint32_t v = gpu->status() >> (8 * (addr - kGpuControl));
            return width == 4 ? v : v & ((1u << (8 * width)) - 1);
        },
        [gpu, word_only](uint32_t addr, unsigned width, uint32_t v) {
            if (word_only(addr, width)) gpu->gp1(v);
        });
    h.on_vblank([gpu, host] { gpu->end_frame(host->vblanks()); });
    return gpu;
}

}  // namespace psxhost
