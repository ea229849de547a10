#pragma once
// How the entity indices the world stores change when the entity store
// changes under it. Two changes exist: n entities inserted at one index (the
// entities from there on move up by n), and a set of entities dropped from
// every record that names them while their slots stay in the store, free to
// be given to new persons. World::remap_entity_ids walks every stored id and
// index through one of these.
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vyr::core {

class EntityRemap {
 public:
  static EntityRemap insertion(std::uint64_t at, std::uint64_t n) {
    EntityRemap r;
    r.at_ = at;
    r.n_ = n;
    return r;
  }
  // gone: one byte per entity index, non-zero for an entity to drop.
  static EntityRemap dropping(std::vector<std::uint8_t> gone) {
    EntityRemap r;
    r.gone_ = std::move(gone);
    return r;
  }

  bool is_dropping() const { return !gone_.empty(); }
  bool drops(std::uint64_t index) const { return index < gone_.size() && gone_[index] != 0; }

  // A 0-based index: moved up past an insertion; false (left as it is) when
  // its entity is dropped.
  template <typename Index>
  bool index(Index& i) const {
    if constexpr (std::is_signed_v<Index>) {
      if (i < 0) return true;  // none
    }
    const auto v = static_cast<std::uint64_t>(i);
    if (drops(v)) return false;
    if (n_ != 0 && v >= at_) i = static_cast<Index>(v + n_);
    return true;
  }
  // A 1-based id; 0 and 0xFFFFFFFF mean none and stay. A dropped id
  // becomes 0.
  void id(std::uint32_t& id) const {
    if (id == 0 || id == 0xFFFFFFFFu) return;
    std::uint64_t i = id - 1u;
    id = index(i) ? static_cast<std::uint32_t>(i + 1) : 0u;
  }
  // A signed id: only positive values name an entity.
  void id(std::int32_t& id) const {
    if (id <= 0) return;
    auto v = static_cast<std::uint32_t>(id);
    this->id(v);
    id = static_cast<std::int32_t>(v);
  }
  // A list of ids: dropped ids leave it, the rest keep their order.
  void ids(std::vector<std::uint32_t>& list) const {
    for (std::uint32_t& v : list) id(v);
    if (is_dropping()) std::erase_if(list, [](std::uint32_t v) { return v == 0; });
  }
  // Records that belong to one entity each (named by an index field): the
  // records of dropped entities leave the list.
  template <typename List, typename IndexOf>
  void records(List& list, IndexOf index_of) const {
    std::erase_if(list, [&](auto& r) { return !index(index_of(r)); });
  }
  // A list with one entry per entity: an insertion inserts `fill` entries,
  // a dropped entity's entry becomes `fill`.
  template <typename T>
  void per_entity(std::vector<T>& list, const T& fill) const {
    if (is_dropping()) {
      for (std::size_t i = 0; i < list.size() && i < gone_.size(); ++i) {
        if (gone_[i] != 0) list[i] = fill;
      }
    } else if (n_ != 0 && at_ <= list.size()) {
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at_), n_, fill);
    }
  }

 private:
  std::uint64_t at_ = 0;
  std::uint64_t n_ = 0;
  std::vector<std::uint8_t> gone_;
};

}  // namespace vyr::core
