#include "host/resident/view_services.h"

#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/resident.h"
#include "host/resident/scene_draw_services.h"

namespace psxhost {

namespace {
constexpr uint8_t kRotation = 0, kTranslation = 5;
}  // namespace

void install_view_loads(Host& h) {
    h.stand_in(
        res_load_rotation,
        [](Host& host) {
            const uint32_t m = host.arg(0);
            for (uint32_t i = 0; i < 5; ++i) {
                const uint32_t word = host.read32(m + 4 * i);
                gte_slots::write_ctrl(&host.cpu(), static_cast<uint8_t>(kRotation + i), i == 4 ? word & 0xFFFF : word);
            }
        },
        "res_load_rotation");
    h.stand_in(
        res_load_translation,
        [](Host& host) {
            const uint32_t m = host.arg(0);
            for (uint32_t i = 0; i < 3; ++i)
                gte_slots::write_ctrl(&host.cpu(), static_cast<uint8_t>(kTranslation + i), host.read32(m + matrix_rec::t + 4 * i));
        },
        "res_load_translation");
}

std::shared_ptr<ViewService> install_view_services(Host& h) {
    install_view_loads(h);
    auto s = std::make_shared<ViewService>();
    h.stand_in(
        res_make_view_matrix,
        [s](Host& host) {
            ViewService::Made m;
            for (uint32_t i = 0; i < 3; ++i) {
                m.eye[i] = static_cast<int16_t>(host.read16(host.arg(0) + 2 * i));
                m.at[i] = static_cast<int16_t>(host.read16(host.arg(1) + 2 * i));
            }
            m.matrix = host.arg(2);
            m.aux = host.arg(3);
            m.stack_word = host.read32(host.cpu().gpr[29] + 16);
            s->made.push_back(m);

            MatrixValue view;
            const int32_t f[3] = {m.at[0] - m.eye[0], m.at[1] - m.eye[1], m.at[2] - m.eye[2]};
            if (f[0] != 0 || f[1] != 0 || f[2] != 0) {
                int32_t z[3], x[3] = {4096, 0, 0};
                unit_vector(f, z);
                const int32_t side[3] = {z[2], 0, -z[0]};
                if (side[0] != 0 || side[2] != 0) unit_vector(side, x);
                const int32_t y[3] = {(z[1] * x[2] - z[2] * x[1]) >> 12, (z[2] * x[0] - z[0] * x[2]) >> 12,
                                      (z[0] * x[1] - z[1] * x[0]) >> 12};
                const int32_t* rows[3] = {x, y, z};
                for (int r = 0; r < 3; ++r) {
                    int64_t dot = 0;
                    for (int c = 0; c < 3; ++c) {
                        view.m[3 * r + c] = static_cast<int16_t>(rows[r][c]);
                        dot += int64_t{rows[r][c]} * m.eye[c];
                    }
                    view.t[r] = static_cast<int32_t>(-(dot >> 12));
                }
            }
            write_matrix(host, m.matrix, view);
            host.ret(m.matrix);
        },
        "res_make_view_matrix");
    return s;
}

}  // namespace psxhost
