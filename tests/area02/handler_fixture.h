// The area02 task fixture (tests/area02/task_fixture.h) with what the tests of the ramp,
// travel, counter and trigger handlers also ask of it: the event items selected and the
// order of a write against a call.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/area02/task_fixture.h"

namespace area02test {

class HandlerTest : public a02test::A02TaskTest {
protected:
    // Event items selected so far.
    std::vector<uint32_t> items() {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_select_event_item)) s.push_back(c.args[0]);
        return s;
    }
    // The sequence number of the last guest write to `at`.
    uint64_t last_write_seq(uint32_t at) {
        uint64_t seq = 0;
        for (const auto& w : h.writes())
            if (w.addr == at) seq = w.seq;
        return seq;
    }
    static constexpr uint32_t kPlayState = a02test::kPlayState;
    static constexpr uint32_t kEventWord = a02test::kEventWord;
};

}  // namespace area02test
