#include "host/resident/gpu_setup.h"

#include "guest/resident.h"

namespace psxhost {

std::ostream& operator<<(std::ostream& os, const VramCopyPrim& c) {
    return os << "copy at " << hex8(c.at) << " (" << c.x << ", " << c.y << ", " << c.w << ", " << c.h << ") to ("
              << c.dx << ", " << c.dy << ")";
}

std::ostream& operator<<(std::ostream& os, const EnvArea& e) {
    return os << "area of " << hex8(e.rec) << " (" << e.x << ", " << e.y << ", " << e.w << ", " << e.h << ")";
}

namespace {

EnvArea area_args(Host& h) {
    EnvArea e;
    e.rec = h.arg(0);
    e.x = static_cast<int16_t>(h.arg(1));
    e.y = static_cast<int16_t>(h.arg(2));
    e.w = static_cast<int16_t>(h.arg(3));
    e.h = static_cast<int16_t>(h.arg(4));
    return e;
}

void write_area(Host& h, uint32_t at, int16_t x, int16_t y, int16_t w, int16_t hh) {
    h.guest_write(at + 0, 2, static_cast<uint16_t>(x));
    h.guest_write(at + 2, 2, static_cast<uint16_t>(y));
    h.guest_write(at + 4, 2, static_cast<uint16_t>(w));
    h.guest_write(at + 6, 2, static_cast<uint16_t>(hh));
}

}  // namespace

std::shared_ptr<GpuSetupService> install_gpu_setup(Host& h) {
    auto gpu = std::make_shared<GpuSetupService>();
    h.stand_in(
        res_init_vram_copy_prim,
        [gpu](Host& host) {
            const uint32_t p = host.arg(0), rect = host.arg(1);
            VramCopyPrim c;
            c.at = p;
            c.x = static_cast<int16_t>(host.read16(rect));
            c.y = static_cast<int16_t>(host.read16(rect + 2));
            c.w = static_cast<int16_t>(host.read16(rect + 4));
            c.h = static_cast<int16_t>(host.read16(rect + 6));
            c.dx = static_cast<int32_t>(host.arg(2));
            c.dy = static_cast<int32_t>(host.arg(3));
            gpu->copies.push_back(c);
            host.guest_write(p + 3, 1, 5);
            host.guest_write(p + 4, 4, 0x01000000);
            host.guest_write(p + 8, 4, 0x80000000);
            host.guest_write(p + 12, 4, host.read32(rect));
            host.guest_write(p + 16, 4, (host.arg(3) & 0xFFFF) << 16 | (host.arg(2) & 0xFFFF));
            host.guest_write(p + 20, 4, host.read32(rect + 4));
            host.ret(0);
        },
        "res_init_vram_copy_prim");
    h.stand_in(
        res_init_flag_prim,
        [gpu](Host& host) {
            const uint32_t p = host.arg(0);
            gpu->flag_prims.push_back(p);
            host.guest_write(p + 3, 1, 2);
            host.guest_write(p + 4, 4, 0x01000000);
            host.guest_write(p + 8, 4, 0xE6000000 | (host.arg(1) & 0xFFFFFF));
            host.ret(0);
        },
        "res_init_flag_prim");
    h.stand_in(
        res_set_draw_env,
        [gpu](Host& host) {
            const EnvArea e = area_args(host);
            gpu->draw_envs.push_back(e);
            write_area(host, e.rec, e.x, e.y, e.w, e.h);
            host.guest_write(e.rec + 0x08, 2, static_cast<uint16_t>(e.x));
            host.guest_write(e.rec + 0x0A, 2, static_cast<uint16_t>(e.y));
            for (uint32_t at = 0x0C; at < 0x16; at += 2) host.guest_write(e.rec + at, 2, 0);
            host.guest_write(e.rec + 0x16, 1, 1);
            host.guest_write(e.rec + 0x17, 1, 1);
            for (uint32_t at = 0x18; at < 0x1C; ++at) host.guest_write(e.rec + at, 1, 0);
            host.ret(e.rec);
        },
        "res_set_draw_env");
    h.stand_in(
        res_set_disp_env,
        [gpu](Host& host) {
            const EnvArea e = area_args(host);
            gpu->disp_envs.push_back(e);
            write_area(host, e.rec, e.x, e.y, e.w, e.h);
            for (uint32_t at = 0x08; at < 0x14; at += 4) host.guest_write(e.rec + at, 4, 0);
            host.ret(e.rec);
        },
        "res_set_disp_env");
    return gpu;
}

std::shared_ptr<DisplayService> install_display_services(Host& h) {
    auto display = std::make_shared<DisplayService>();
    h.stand_in(
        res_set_display_enabled,
        [display](Host& host) {
            display->enabled.push_back(host.arg(0));
            display->display_on = host.arg(0) != 0;
            host.ret(0);
        },
        "res_set_display_enabled");
    h.stand_in(
        res_set_screen_offset,
        [display](Host& host) {
            display->offsets.push_back(
                DisplayService::Offset{static_cast<int32_t>(host.arg(0)), static_cast<int32_t>(host.arg(1))});
            host.ret(0);
        },
        "res_set_screen_offset");
    h.stand_in(
        res_gpu_init_step,
        [display](Host& host) {
            display->init_steps.push_back(host.arg(0));
            host.ret(0);
        },
        "res_gpu_init_step");
    return display;
}

}  // namespace psxhost
