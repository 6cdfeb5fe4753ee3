// The members of the GoogleTest fixture around a Host (host/testing/psxhost_gtest.h), compiled once
// in psxhost_testing instead of in every test source that uses the fixture.
#include "host/testing/psxhost_gtest.h"

namespace psxhost {

void expect_calls(const std::vector<CallRecord>& got, const std::vector<ExpectedCall>& want,
                  const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "call " << i);
        EXPECT_EQ(got[i].pc, want[i].pc) << hex8(got[i].pc) << " instead of " << hex8(want[i].pc);
        for (size_t k = 0; k < want[i].args.size(); ++k) {
            EXPECT_EQ(got[i].arg(static_cast<unsigned>(k)), want[i].args[k]) << "argument " << k;
        }
    }
}

HostTest::HostTest() {
    h.on_fault([this](const std::string& message) {
        if (!collecting_) ADD_FAILURE() << "host fault: " << message;
    });
}

Recorded<std::string> HostTest::faults_of(const std::function<void()>& body) {
    const size_t before = h.faults().size();
    collecting_ = true;
    body();
    collecting_ = false;
    return {"faults of the body",
            std::vector<std::string>(h.faults().begin() + static_cast<std::ptrdiff_t>(before), h.faults().end())};
}

void HostTest::expect_body_entry(uint32_t wrapper, uint32_t pc, bool accepted) {
    h.clear_records();
    psx_func_fn body = h.export_at(wrapper);
    ASSERT_NE(body, nullptr);
    if (accepted) h.stop_at_block(pc);
    h.cpu().pc = pc;
    const uint64_t slices = h.counters().slices;
    faults_of([&] {
        h.expect_bad_entries(true);
        body(&h.cpu());
    });
    if (accepted) {
        EXPECT_TRUE(h.bad_entries().empty());
        EXPECT_EQ(h.counters().slices, slices + 1) << "the block was entered";
    } else {
        EXPECT_EQ(h.counters().slices, slices);
        ASSERT_EQ(h.bad_entries().size(), 1u);
        EXPECT_EQ(h.bad_entries()[0].expected, wrapper);
        EXPECT_EQ(h.bad_entries()[0].received, pc);
        EXPECT_EQ(h.cpu().pc, pc);
    }
}

Recorded<uint32_t> HostTest::args_of(uint32_t pc, unsigned i) const {
    Recorded<uint32_t> out{"arguments " + std::to_string(i) + " of the calls to " + h.name_of(pc)};
    for (const CallRecord& c : h.calls_to(pc)) out.push_back(c.arg(i));
    return out;
}

void HostTest::TearDown() {
    if (!HasFailure() || h.calls().empty()) return;
    std::printf("last guest calls:\n%s", h.call_trace_text(30).c_str());
}

}  // namespace psxhost
