// The sound driver's start and stop over the host's devices with kernel exceptions: the
// chip zeroed and switched on, the register-address words, the completion handler and the
// kernel event set up inside critical sections, channel 4 enabled, the 16-byte upload ended
// by the channel-4 interrupt through the DMA dispatcher, all voices keyed on and off, the
// voice records and bank slots cleared; the stop's silence, the event closed and the
// clears again; the three event stubs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace img = region_image;

constexpr uint32_t kOtherDpcr = 0x00000800;   // another channel's enable, kept

class SoundStart : public SoundHost {
protected:
    void SetUp() override {
        SoundHost::SetUp();
        h.write32(dma_dpcr, kOtherDpcr);
        // Records and slots that the clears must reach, and the bytes they must not.
        for (uint32_t v = 0; v < snd_voice_count; ++v) h.fill(voice(v), snd_voice_rec::size, 0x5A);
        h.fill(gv_snd_banks, snd_bank_slot_rec::size * snd_bank_slots, 0x6B);
        for (uint32_t i = 0; i < 256; ++i) h.write16(spu_reg_base + 2 * i, 0x1234);
        sound->writes.clear();
    }
    static uint32_t voice(uint32_t v) { return gv_snd_voices + snd_voice_rec::size * v; }
    void expect_tables_cleared(uint16_t at78) {
        for (uint32_t v = 0; v < snd_voice_count; ++v) {
            SCOPED_TRACE(testing::Message() << "voice " << v);
            for (uint32_t k = 0; k < 50; ++k) {
                const uint32_t want = k == 39 ? at78 : 0;
                ASSERT_EQ(h.read16(voice(v) + 2 * k), want) << "halfword " << k;
            }
            EXPECT_EQ(h.read16(voice(v) + 100), 0x5A5Au) << "bytes 100..101 kept";
        }
        for (uint32_t n = 0; n < snd_bank_ids; ++n)
            for (uint32_t w = 0; w < 3; ++w) ASSERT_EQ(h.read32(gv_snd_banks + 12 * n + 4 * w), 0u) << n;
        EXPECT_EQ(h.read32(gv_snd_banks + 12 * 127), 0x6B6B6B6Bu) << "slot 127 untouched";
        EXPECT_EQ(h.read32(gv_snd_xfer_queue), 0u) << "the queue after the slots untouched";
    }
    std::vector<uint32_t> chip_values(uint32_t offset) {
        std::vector<uint32_t> v;
        for (const SoundChipWrite& w : sound->writes_to(offset)) v.push_back(w.value);
        return v;
    }
};

TEST_F(SoundStart, ExportsStartStopAndStubsAsPlainEntries) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_snd_start, rg_snd_stop, rg_bios_open_event, rg_bios_close_event, rg_bios_enable_event})
        expect_exports(m, {pc, {}});
    expect_refused_entry(h, rg_snd_start, 0x80126EB8, rg_snd_start);
    expect_refused_entry(h, rg_snd_stop, 0x80127218, rg_snd_stop);
    expect_refused_entry(h, rg_bios_open_event, 0x80129124, rg_bios_open_event);
}

// The event stubs reach the kernel's B table with their function and the caller's words.
TEST_F(SoundStart, EventStubsCallTheirKernelFunctions) {
    const uint32_t handle = h.call(rg_bios_open_event, {0xF0000009, 0x20, 0x2000, 0});
    ASSERT_EQ(kernel->events.size(), 1u);
    EXPECT_EQ(handle, kernel->events[0].handle);
    EXPECT_EQ(kernel->events[0].cls, 0xF0000009u);
    EXPECT_EQ(kernel->events[0].kind, 0x20u);
    EXPECT_EQ(kernel->events[0].mode, 0x2000u);
    EXPECT_EQ(h.call(rg_bios_enable_event, {handle}), 1u);
    EXPECT_TRUE(kernel->events[0].enabled);
    EXPECT_EQ(h.call(rg_bios_close_event, {handle}), 1u);
    EXPECT_TRUE(kernel->events[0].closed);
    EXPECT_EQ(h.call(rg_bios_close_event, {0x12345678}), 0u) << "no such event";
}

TEST_F(SoundStart, StartSetsUpChipChannelEventAndRecords) {
    h.clear_records();
    h.call(rg_snd_start);
    EXPECT_FALSE(h.critical());
    // The chip: its 256 registers zeroed first, ascending.
    ASSERT_GE(sound->writes.size(), 256u);
    for (uint32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(sound->writes[i].offset, 2 * i);
        ASSERT_EQ(sound->writes[i].value, 0u);
    }
    EXPECT_EQ(chip_values(spu_reg::xfer_ctrl), (std::vector<uint32_t>{0, 4}));
    EXPECT_EQ(chip_values(spu_reg::control), (std::vector<uint32_t>{0, 0xC000, 0xC060, 0xC040}))
        << "on, the upload's DMA write, back to stop with bit 6";
    EXPECT_EQ(sound->reg(spu_reg::control), 0xC040u);
    EXPECT_EQ(chip_values(spu_reg::key_on_lo), (std::vector<uint32_t>{0, 0xFFFF}));
    EXPECT_EQ(chip_values(spu_reg::key_on_hi), (std::vector<uint32_t>{0, 0x00FF}));
    EXPECT_EQ(chip_values(spu_reg::key_off_lo), (std::vector<uint32_t>{0, 0xFFFF}));
    EXPECT_EQ(chip_values(spu_reg::key_off_hi), (std::vector<uint32_t>{0, 0x00FF}));
    for (uint32_t v = 0; v < 24; ++v) {
        SCOPED_TRACE(v);
        const uint32_t g = spu_reg::voice * v;
        EXPECT_EQ(sound->reg(g + spu_reg::v_vol_l), 0u);
        EXPECT_EQ(sound->reg(g + spu_reg::v_vol_r), 0u);
        EXPECT_EQ(sound->reg(g + spu_reg::v_rate), 0x1000u);
        EXPECT_EQ(sound->reg(g + spu_reg::v_start), 0x1010u) << "8-byte units: the upload's 0x1010";
        EXPECT_EQ(sound->reg(g + spu_reg::v_adsr_lo), 0u);
        EXPECT_EQ(sound->reg(g + spu_reg::v_adsr_hi), 0u);
    }
    // The words, the DMA control register, the handler.
    EXPECT_EQ(h.read32(gv_snd_dma_madr), dma4_madr);
    EXPECT_EQ(h.read32(gv_snd_dma_bcr), dma4_bcr);
    EXPECT_EQ(h.read32(gv_snd_dma_chcr), dma4_chcr);
    EXPECT_EQ(h.read32(gv_snd_dma_dpcr), dma_dpcr);
    EXPECT_EQ(h.read32(gv_snd_mem_delay), spu_mem_delay);
    EXPECT_EQ(h.read32(gv_spu_regs), spu_reg_base);
    EXPECT_EQ(dma_control->value, kOtherDpcr | dpcr_dma4_on);
    EXPECT_EQ(h.read32(gv_dma_callbacks + 4 * 4), rg_snd_xfer_done);
    // The event: opened and enabled, its handle kept.
    ASSERT_EQ(kernel->events.size(), 1u);
    const KernelEvent& e = kernel->events[0];
    EXPECT_EQ(e.cls, snd_event_class);
    EXPECT_EQ(e.kind, snd_event_kind);
    EXPECT_EQ(e.mode, snd_event_mode);
    EXPECT_EQ(e.routine, 0u);
    EXPECT_TRUE(e.enabled);
    EXPECT_EQ(h.read32(st(snd_state_rec::event)), e.handle);
    // The upload: the image's 16 bytes at sound-RAM 0x1010, ended by the channel's interrupt.
    ASSERT_EQ(sound_dma->runs.size(), 1u);
    EXPECT_EQ(sound_dma->runs[0].sound_address, 0x1010u);
    EXPECT_EQ(sound_dma->runs[0].bcr, 0x00010010u);
    EXPECT_EQ(sound_dma->runs[0].chcr, dma4_chcr_upload);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(sound->ram[0x1010 + i], img::sound_block_byte(i)) << i;
    expect_calls(h.calls_to(rg_snd_upload), {{rg_snd_upload, {sound_dma->runs[0].madr, 0x1010, 16}}});
    EXPECT_EQ(sound_dma->runs[0].madr, kDefaultStackTop - 48 + 16) << "from the start's frame";
    EXPECT_EQ(h.calls_to(rg_dma_callback).size(), 1u) << "the dispatcher's DMA service";
    EXPECT_EQ(h.calls_to(rg_snd_xfer_done).size(), 1u);
    EXPECT_GE(h.calls_to(rg_snd_xfer_busy).size(), 2u) << "polled until idle";
    EXPECT_EQ(busy(), 0u);
    EXPECT_EQ(queued(), 0u);
    // The state block and the records.
    EXPECT_EQ(h.read8(st(snd_state_rec::voice_limit)), 8u);
    EXPECT_EQ(h.read8(st(snd_state_rec::voices_on)), 0u);
    EXPECT_EQ(h.read8(st(snd_state_rec::alloc_count)), 0u);
    EXPECT_EQ(h.read16(st(snd_state_rec::tick_rate)), 60u);
    expect_tables_cleared(120);
    // The calls in their order, the two delays with 2 and 4.
    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence())
        if (pc == rg_enter_critical || pc == rg_exit_critical || pc == rg_snd_set_xfer_handler ||
            pc == rg_seq_delay || pc == rg_snd_upload)
            order.push_back(pc);
    const std::vector<uint32_t> want = {rg_enter_critical, rg_snd_set_xfer_handler, rg_exit_critical,
                                        rg_seq_delay, rg_snd_upload, rg_enter_critical, rg_seq_delay, rg_seq_delay,
                                        rg_seq_delay, rg_exit_critical, rg_seq_delay};
    EXPECT_EQ(order, want);
    // The event's open and enable inside the first critical section.
    const uint64_t held_from = h.calls_to(rg_enter_critical)[0].seq, held_to = h.calls_to(rg_exit_critical)[0].seq;
    std::vector<uint32_t> held;
    for (const CallRecord& c : h.calls_to(0xB0))
        if (c.seq > held_from && c.seq < held_to) held.push_back(c.bios_function);
    EXPECT_EQ(held, (std::vector<uint32_t>{kfn_open_event, kfn_enable_event}));
    const auto delays = h.calls_to(rg_seq_delay);
    ASSERT_EQ(delays.size(), 5u);
    EXPECT_EQ(delays.front().arg(0), 2u);
    EXPECT_EQ(delays.back().arg(0), 4u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// A transfer running when the start uploads: the block is queued behind it and the start
// waits until both have ended.
TEST_F(SoundStart, StartWaitsForAQueuedUpload) {
    set_up_engine();
    sound_dma->cycles_per_block = 3000;
    for (uint32_t i = 0; i < 256; ++i) h.write8(0x80150000 + i, static_cast<uint8_t>(i));
    ASSERT_EQ(h.call(rg_snd_upload, {0x80150000, 0x4000, 256}), 1);
    h.clear_records();
    h.call(rg_snd_start);
    expect_calls(h.calls_to(rg_snd_upload), {{rg_snd_upload, {kDefaultStackTop - 48 + 16, 0x1010, 16}}});
    EXPECT_EQ(h.calls_to(rg_snd_upload)[0].v0, 0u) << "queued";
    ASSERT_EQ(sound_dma->runs.size(), 2u);
    EXPECT_EQ(sound_dma->runs[1].sound_address, 0x1010u);
    EXPECT_TRUE(sound_dma->runs[1].ended);
    EXPECT_EQ(busy(), 0u);
    EXPECT_EQ(queued(), 0u);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(sound->ram[0x1010 + i], img::sound_block_byte(i));
}

TEST_F(SoundStart, StopSilencesTheChipClosesTheEventAndClearsAgain) {
    h.call(rg_snd_start);
    const uint32_t handle = h.read32(st(snd_state_rec::event));
    // Records in use again before the stop.
    for (uint32_t v = 0; v < snd_voice_count; ++v) h.fill(voice(v), snd_voice_rec::size, 0x5A);
    h.fill(gv_snd_banks, snd_bank_slot_rec::size * snd_bank_ids, 0x6B);
    h.write8(st(snd_state_rec::voice_limit), 16);
    for (uint32_t off : {spu_reg::main_vol_l, spu_reg::main_vol_r, spu_reg::reverb_vol_l, spu_reg::reverb_vol_r})
        h.write16(spu_reg_base + off, 0x3FFF);
    sound->writes.clear();
    h.clear_records();
    h.call(rg_snd_stop);
    EXPECT_FALSE(h.critical());
    std::vector<uint32_t> offsets;
    for (const SoundChipWrite& w : sound->writes) {
        offsets.push_back(w.offset);
        EXPECT_EQ(w.value, 0u);
    }
    EXPECT_EQ(offsets, (std::vector<uint32_t>{spu_reg::key_off_lo, spu_reg::key_off_hi, spu_reg::reverb_vol_l,
                                              spu_reg::reverb_vol_r, spu_reg::main_vol_l, spu_reg::main_vol_r,
                                              spu_reg::control, spu_reg::xfer_ctrl}));
    EXPECT_EQ(kernel->closes, (std::vector<uint32_t>{handle}));
    EXPECT_TRUE(kernel->events[0].closed);
    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence())
        if (pc == rg_enter_critical || pc == rg_exit_critical || pc == 0xB0) order.push_back(pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{rg_enter_critical, 0xB0, rg_exit_critical}));
    expect_tables_cleared(0);
    // Left in place: channel 4, its handler, the words, the state block.
    EXPECT_EQ(dma_control->value, kOtherDpcr | dpcr_dma4_on);
    EXPECT_EQ(h.read32(gv_dma_callbacks + 4 * 4), rg_snd_xfer_done);
    EXPECT_EQ(h.read32(gv_spu_regs), spu_reg_base);
    EXPECT_EQ(h.read8(st(snd_state_rec::voice_limit)), 16u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
