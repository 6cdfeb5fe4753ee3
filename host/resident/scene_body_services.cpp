#include "host/resident/scene_body_services.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/resident.h"

namespace psxhost {

namespace {

int32_t s16_at(Host& h, uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }

void read_s16x3(Host& h, uint32_t addr, int32_t out[3]) {
    for (uint32_t i = 0; i < 3; ++i) out[i] = s16_at(h, addr + 2 * i);
}
// a x b >> 12 for 4.12 vectors.
void cross_4_12(const int32_t a[3], const int32_t b[3], int32_t out[3]) {
    out[0] = static_cast<int32_t>((int64_t{a[1]} * b[2] - int64_t{a[2]} * b[1]) >> 12);
    out[1] = static_cast<int32_t>((int64_t{a[2]} * b[0] - int64_t{a[0]} * b[2]) >> 12);
    out[2] = static_cast<int32_t>((int64_t{a[0]} * b[1] - int64_t{a[1]} * b[0]) >> 12);
}
void write_row(Host& h, uint32_t m, uint32_t row, const int32_t v[3]) {
    for (uint32_t j = 0; j < 3; ++j) h.write16(m + 6 * row + 2 * j, static_cast<uint32_t>(v[j]) & 0xFFFF);
}

}  // namespace

void install_scene_math_services(Host& h) {
    h.stand_in(res_make_rot_matrix, rotate_matrix_by_angles, "res_make_rot_matrix");
    h.stand_in(
        res_vector_length,
        [](Host& host) {
            uint64_t sum = 0;
            for (unsigned i = 0; i < 3; ++i) {
                const int64_t c = static_cast<int32_t>(host.arg(i));
                sum += static_cast<uint64_t>(c * c);
            }
            host.ret(static_cast<uint32_t>(isqrt64(sum)));
        },
        "res_vector_length");
    h.stand_in(
        res_atan2,
        [](Host& host) {
            const double x = static_cast<int32_t>(host.arg(0)), z = static_cast<int32_t>(host.arg(1));
            const double a = std::atan2(z, x) * 2048.0 / std::numbers::pi;
            host.ret(static_cast<uint32_t>(static_cast<int32_t>(std::lround(a))));
        },
        "res_atan2");
    h.stand_in(
        res_normalize_vector,
        [](Host& host) {
            const uint32_t in = host.arg(0), out = host.arg(1);
            int32_t v[3], unit[3];
            for (uint32_t i = 0; i < 3; ++i) v[i] = s16_at(host, in + 2 * i);
            const uint64_t sum = unit_vector(v, unit);
            for (uint32_t i = 0; i < 3; ++i) host.write16(out + 2 * i, static_cast<uint32_t>(unit[i]) & 0xFFFF);
            host.ret(static_cast<uint32_t>(sum));
        },
        "res_normalize_vector");
    h.stand_in(
        res_apply_matrix,
        [](Host& host) {
            const uint32_t m = host.arg(0), in = host.arg(1), out = host.arg(2);
            int32_t v[3];
            for (uint32_t i = 0; i < 3; ++i) v[i] = s16_at(host, in + 2 * i);
            int32_t r[3];
            for (uint32_t i = 0; i < 3; ++i) {
                int64_t sum = 0;
                for (uint32_t j = 0; j < 3; ++j) sum += int64_t{s16_at(host, m + 6 * i + 2 * j)} * v[j];
                r[i] = static_cast<int32_t>(sum >> 12);
            }
            for (uint32_t i = 0; i < 3; ++i) host.write16(out + 2 * i, static_cast<uint32_t>(r[i]) & 0xFFFF);
            host.ret(out);
        },
        "res_apply_matrix");
    // The point through the rotation and translation loaded into the GTE: one MVMVA (RT x V0
    // + TR, 4.12 results), the three s16 of IR1-IR3 at a1 and the GTE flag word at a2.
    h.stand_in(
        res_transform_point,
        [](Host& host) {
            psx_cpu_ctx* ctx = &host.cpu();
            const uint32_t in = host.arg(0), out = host.arg(1), flag = host.arg(2);
            gte_slots::write_data(ctx, 0, host.read32(in));
            gte_slots::write_data(ctx, 1, host.read16(in + 4));
            gte_slots::execute(ctx, 0x480012);
            for (uint8_t i = 0; i < 3; ++i) host.write16(out + 2u * i, gte_slots::read_data(ctx, static_cast<uint8_t>(9 + i)) & 0xFFFF);
            const uint32_t f = gte_slots::read_ctrl(ctx, 31);
            host.write32(flag, f);
            host.ret(f);
        },
        "res_transform_point");
    h.stand_in(
        res_make_model_matrix_c,
        [](Host& host) {
            const uint32_t m = host.arg(2);
            int32_t f[3], u[3], fu[3], uu[3], side[3], row0[3], row1[3];
            read_s16x3(host, host.arg(0), f);
            read_s16x3(host, host.arg(1), u);
            unit_vector(f, fu);
            unit_vector(u, uu);
            cross_4_12(uu, fu, side);
            unit_vector(side, row0);
            cross_4_12(fu, row0, row1);
            write_row(host, m, 0, row0);
            write_row(host, m, 1, row1);
            write_row(host, m, 2, fu);
            host.ret(m);
        },
        "res_make_model_matrix_c");
    h.stand_in(
        res_mul_matrix_c,
        [](Host& host) {
            const uint32_t a = host.arg(0), b = host.arg(1);
            int32_t r[9];
            for (uint32_t i = 0; i < 3; ++i)
                for (uint32_t j = 0; j < 3; ++j) {
                    int64_t sum = 0;
                    for (uint32_t k = 0; k < 3; ++k) sum += int64_t{s16_at(host, a + 6 * i + 2 * k)} * s16_at(host, b + 6 * k + 2 * j);
                    r[3 * i + j] = static_cast<int32_t>(sum >> 12);
                }
            for (uint32_t i = 0; i < 9; ++i) host.write16(a + 2 * i, static_cast<uint32_t>(r[i]) & 0xFFFF);
            host.ret(a);
        },
        "res_mul_matrix_c");
}

std::vector<uint32_t> SceneBodyService::list(uint32_t kind) const {
    std::vector<uint32_t> bodies;
    for (const Link& l : links) {
        if (l.list == kind) bodies.push_back(l.body);
    }
    return bodies;
}

void SceneBodyService::reset() {
    handed_out = 0;
    links.clear();
}

std::shared_ptr<SceneBodyService> install_scene_body_services(Host& h) {
    auto s = std::make_shared<SceneBodyService>();
    h.stand_in(
        res_alloc_body,
        [s](Host& host) {
            if (s->handed_out >= s->count) {
                host.ret(0);
                return;
            }
            const uint32_t b = s->body(s->handed_out++);
            host.fill(b, s->stride, 0);
            host.ret(b);
        },
        "res_alloc_body");
    h.stand_in(
        res_link_body,
        [s](Host& host) {
            s->links.push_back({host.arg(0), host.arg(1), host.arg(2)});
            host.ret(0);
        },
        "res_link_body");
    h.stand_in(
        res_start_vibration,
        [s](Host& host) {
            s->vibrations.push_back({host.arg(0), host.arg(1), host.arg(2)});
            host.ret(s->vibration_result);
        },
        "res_start_vibration");
    h.stand_in(
        res_scene_query,
        [s](Host& host) {
            s->queries.push_back({host.arg(0), host.arg(1), host.arg(2), host.arg(3)});
            host.ret(s->query_result);
        },
        "res_scene_query");
    return s;
}

}  // namespace psxhost
