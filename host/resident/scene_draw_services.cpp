#include "host/resident/scene_draw_services.h"

#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/resident.h"
#include "host/resident/view_services.h"

namespace psxhost {

namespace {

// GTE registers the stand-ins use.
constexpr uint8_t kVxy0 = 0, kVz0 = 1, kIr0 = 8, kSxy2 = 14, kSz3 = 19;
constexpr uint8_t kFlag = 31;
constexpr uint32_t kRtps = 0x180001;   // RTPS with sf = 1

void write_rotation(Host& h, uint32_t addr, const int16_t m[9]) {
    for (uint32_t i = 0; i < 9; ++i) h.guest_write(addr + 2 * i, 2, static_cast<uint16_t>(m[i]));
}

}  // namespace

void write_matrix(Host& h, uint32_t addr, const MatrixValue& v) {
    write_rotation(h, addr, v.m);
    for (uint32_t i = 0; i < 3; ++i) h.guest_write(addr + matrix_rec::t + 4 * i, 4, static_cast<uint32_t>(v.t[i]));
}

MatrixValue read_matrix(Host& h, uint32_t addr) {
    MatrixValue v;
    for (uint32_t i = 0; i < 9; ++i) v.m[i] = static_cast<int16_t>(h.read16(addr + 2 * i));
    for (uint32_t i = 0; i < 3; ++i) v.t[i] = static_cast<int32_t>(h.read32(addr + matrix_rec::t + 4 * i));
    return v;
}

void write_turn_about_y(Host& h, uint32_t addr, int32_t dx, int32_t dz) {
    const auto len = static_cast<int64_t>(isqrt64(static_cast<uint64_t>(int64_t{dx} * dx + int64_t{dz} * dz)));
    int16_t m[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    if (len != 0) {
        const auto c = static_cast<int16_t>(int64_t{dz} * 4096 / len);
        const auto sn = static_cast<int16_t>(int64_t{dx} * 4096 / len);
        m[0] = c;
        m[2] = sn;
        m[6] = static_cast<int16_t>(-sn);
        m[8] = c;
    }
    write_rotation(h, addr, m);
}

std::shared_ptr<SceneDrawService> install_scene_draw_services(Host& h) {
    auto s = std::make_shared<SceneDrawService>();
    h.stand_in(
        res_bind_pack_model,
        [s](Host& host) {
            const uint32_t record = host.arg(0), model = host.arg(1);
            s->bindings.push_back({record, model, host.arg(2), host.arg(3)});
            host.guest_write(record + model_rec::color_block, 4, model);
            host.guest_write(record + model_rec::part_data, 4, model);
            host.ret(s->bind_result);
        },
        "res_bind_pack_model");
    install_view_loads(h);
    h.stand_in(
        res_project_point,
        [s](Host& host) {
            psx_cpu_ctx* ctx = &host.cpu();
            const uint32_t p = host.arg(0);
            SceneDrawService::Projection pr;
            pr.x = static_cast<int16_t>(host.read16(p));
            pr.y = static_cast<int16_t>(host.read16(p + 2));
            pr.z = static_cast<int16_t>(host.read16(p + 4));
            gte_slots::write_data(ctx, kVxy0, (static_cast<uint32_t>(pr.x) & 0xFFFF) | (static_cast<uint32_t>(pr.y) << 16));
            gte_slots::write_data(ctx, kVz0, static_cast<uint32_t>(pr.z));
            gte_slots::execute(ctx, kRtps);
            const uint32_t sxy = gte_slots::read_data(ctx, kSxy2);
            host.guest_write(host.arg(1), 4, sxy);
            host.guest_write(host.arg(2), 4, gte_slots::read_data(ctx, kIr0));
            host.guest_write(host.arg(3), 4, gte_slots::read_ctrl(ctx, kFlag));
            pr.sx = static_cast<int16_t>(sxy & 0xFFFF);
            pr.sy = static_cast<int16_t>(sxy >> 16);
            pr.depth = gte_slots::read_data(ctx, kSz3) >> 2;
            s->projections.push_back(pr);
            host.ret(pr.depth);
        },
        "res_project_point");
    h.stand_in(
        res_make_model_matrix,
        [](Host& host) {
            const uint32_t d = host.arg(0);
            write_turn_about_y(host, host.arg(1), static_cast<int16_t>(host.read16(d)), static_cast<int16_t>(host.read16(d + 4)));
            host.ret(host.arg(1));
        },
        "res_make_model_matrix");
    h.stand_in(
        res_prepare_model,
        [s](Host& host) {
            s->prepared.push_back({host.arg(0), host.arg(1)});
            host.ret(0);
        },
        "res_prepare_model");
    h.stand_in(
        res_update_model,
        [s](Host& host) {
            s->updated.push_back(host.arg(0));
            for (const auto& [n, m] : s->part_matrices) write_matrix(host, gv_main + main_rec::part_matrices + matrix_rec::size * n, m);
            host.ret(0);
        },
        "res_update_model");
    return s;
}

}  // namespace psxhost
