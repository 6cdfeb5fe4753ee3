#include "host/scene_body_services.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"

namespace psxhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

int32_t fixed_sin(uint32_t angle) {
    return static_cast<int32_t>(std::lround(4096.0 * std::sin(2.0 * kPi * static_cast<double>(angle & 0xFFF) / 4096.0)));
}
int32_t fixed_cos(uint32_t angle) {
    return static_cast<int32_t>(std::lround(4096.0 * std::cos(2.0 * kPi * static_cast<double>(angle & 0xFFF) / 4096.0)));
}

using M3 = int32_t[3][3];

void mul_m3(const M3& a, const M3& b, M3& out) {
    M3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = static_cast<int32_t>((int64_t{a[i][0]} * b[0][j] + int64_t{a[i][1]} * b[1][j] + int64_t{a[i][2]} * b[2][j]) >> 12);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
}

int32_t s16_at(Host& h, uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }

uint32_t isqrt(uint64_t v) {
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return static_cast<uint32_t>(r);
}

}  // namespace

void install_scene_math_services(Host& h) {
    h.stand_in(
        res_make_rot_matrix,
        [](Host& host) {
            const uint32_t a = host.arg(0), m = host.arg(1);
            M3 r = {{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}};
            for (int axis = 0; axis < 3; ++axis) {
                const uint32_t angle = host.read16(a + 2 * static_cast<uint32_t>(axis));
                const int32_t s = fixed_sin(angle), c = fixed_cos(angle);
                M3 rot = {{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}};
                if (axis == 0) { rot[1][1] = c; rot[1][2] = -s; rot[2][1] = s; rot[2][2] = c; }
                if (axis == 1) { rot[0][0] = c; rot[0][2] = s; rot[2][0] = -s; rot[2][2] = c; }
                if (axis == 2) { rot[0][0] = c; rot[0][1] = -s; rot[1][0] = s; rot[1][1] = c; }
                mul_m3(rot, r, r);
            }
            for (uint32_t i = 0; i < 9; ++i) host.write16(m + 2 * i, static_cast<uint32_t>(r[i / 3][i % 3]) & 0xFFFF);
            host.ret(m);
        },
        "res_make_rot_matrix");
    h.stand_in(
        res_normalize_vector,
        [](Host& host) {
            const uint32_t in = host.arg(0), out = host.arg(1);
            int32_t v[3];
            for (uint32_t i = 0; i < 3; ++i) v[i] = s16_at(host, in + 2 * i);
            const uint64_t sum = static_cast<uint64_t>(int64_t{v[0]} * v[0] + int64_t{v[1]} * v[1] + int64_t{v[2]} * v[2]);
            const int32_t len = static_cast<int32_t>(isqrt(sum));
            for (uint32_t i = 0; i < 3; ++i) {
                const int32_t unit = len == 0 ? 0 : v[i] * 4096 / len;
                host.write16(out + 2 * i, static_cast<uint32_t>(unit) & 0xFFFF);
            }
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
