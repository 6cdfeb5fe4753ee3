// A record the reference host, its devices and its services keep of what guest code did: a
// std::vector whose push_back and emplace_back refuse an entry once its entries take the
// active host's record budget. The refusal stops the host's run as a runaway naming the
// record, so that a routine which never ends fails its test within seconds instead of
// filling the machine's memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace psxhost {

// Bytes of entries (entries times the size of one) a record holds at most unless a test sets
// another budget (Host::set_record_budget): 11 million writes, 3 million calls, 67 million
// trace entries.
inline constexpr size_t kDefaultRecordBudget = size_t{256} << 20;

namespace detail {
// The active host's budget: one host is active at a time, and a record holds no pointer to
// its host (records are copied and compared as plain vectors).
inline size_t record_budget = kDefaultRecordBudget;
// A record of `limit` entries refused one more: the active host stops its run (host.cpp).
[[gnu::cold, gnu::noinline]] void record_full(const char* what, size_t limit);
}  // namespace detail

template <class T>
class Record : public std::vector<T> {
    using Base = std::vector<T>;

public:
    // `what` names the entries in the runaway's message ("writes", "GPU commands").
    explicit Record(const char* what) : what_(what) {}
    Record(const char* what, std::initializer_list<T> init) : Base(init), what_(what) {}
    Record& operator=(const Base& v) {
        Base::operator=(v);
        return *this;
    }

    void push_back(const T& v) {
        if (room()) Base::push_back(v);
    }
    void push_back(T&& v) {
        if (room()) Base::push_back(std::move(v));
    }
    template <class... A>
    void emplace_back(A&&... args) {
        if (room()) Base::emplace_back(std::forward<A>(args)...);
    }
    const char* what() const { return what_; }
    // Entries the record holds at most under the active host's budget.
    static size_t limit() { return std::max<size_t>(detail::record_budget / sizeof(T), 1); }

    // A record of records (the bytes of every selection) equals plain vectors of the same
    // entries.
    template <class U>
        requires(!std::is_same_v<U, T>)
    friend bool operator==(const Record& a, const std::vector<U>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool room() {
        if (this->size() < limit()) return true;
        detail::record_full(what_, limit());
        return false;
    }

    const char* what_;
};

}  // namespace psxhost
