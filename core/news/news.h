#pragma once
// The newspaper's material: stories, the week's digest and telegrams.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace vyr::core {

class World;
struct Entity;
struct NameViews;
struct PersonNames;

// A story of the paper; an empty headline means there is none.
struct NewsStory {
  std::string headline;  // capitals
  std::string subline;
  std::int32_t subject = 0;  // the person whose portrait goes with it, 0 none
  std::string picture_name;  // a portrait key in place of the subject's, empty in every story the world writes
  std::int32_t week = 0;
  std::vector<std::int32_t> people;  // ids shown as a row of portraits

  bool present() const { return !headline.empty(); }
  void move_assign(const NewsStory& other) { *this = other; }
};

struct NewsDigest {
  std::int32_t new_deaths = 0;
  std::vector<std::uint32_t> new_dead_tags;
  bool mayor_gang_changed = false;  // the mayor's gang is a gang and not the recorded one
  // 0 none, 1 the race began at the end of the term, 2 it began because the mayor died.
  std::int32_t election_called = 0;
  std::uint8_t entered = 0;  // bit g: gang g's boss entered the race this week
  std::uint8_t left = 0;     // bit g: gang g's boss left the race this week
  // 0 none, 1 a gang's man became mayor, 2 the mayor was re-elected, 3 a new
  // mayor of no gang.
  std::int32_t result = 0;
  std::int32_t new_mayor = 0;  // id of the new mayor for result 3
  std::uint32_t mayor = 0;
  std::int32_t previous_dead = -1;
  std::vector<std::uint32_t> dead_tags;
  std::int32_t hall_gang = -1;
  std::uint8_t race_flag = 0;
  std::uint8_t race_bits = 0;
  std::uint8_t restored = 0;
  std::uint64_t restored_timeline = 0;
  struct Saved {
    std::int32_t hall_gang = -1;
    std::uint8_t race_flag = 0;
    std::uint8_t race_bits = 0;
    std::uint32_t mayor = 0;
  } saved_values;

  // Takes the week-start snapshot from the world; a snapshot restored from a
  // save survives while the world has not moved since.
  static void start(NewsDigest& digest, const World& world);
  static void restore(NewsDigest& digest, const World& world, std::int32_t hall_gang, std::uint8_t race_flag,
                      std::uint8_t race_bits, std::uint32_t mayor);
  // The week's figures for the paper.
  static void update_week(NewsDigest& digest, World& world);
};

// The first name and surname World::news_name_parts gives the person, as
// views of his record, the fallback lists or scratch, which holds them when
// they come from the names file; valid while those stay unchanged.
NameViews news_name_views(const World& world, const Entity& person, PersonNames& scratch);

// One event queued for the telegrams during a tick.
struct TelegramEvent {
  static constexpr std::uint16_t kEntityCell = 0xFFFF;  // x, y: take the entity's cell
  std::uint8_t kind = 0;          // telegram kind 0..11
  std::uint32_t entity = 0;       // the person it is about, 0 none
  std::uint8_t order_kind = 0;    // kinds 8..11: the order's kind
  std::int8_t gang = -1;          // kind 7: the seen person's gang, -1 none
  std::uint32_t seen = 0;         // kind 7: the seen person, 0 none
  std::uint16_t x = kEntityCell;  // cell column
  std::uint16_t y = kEntityCell;  // cell row
};

// One telegram for the player.
struct Telegram {
  std::uint8_t kind = 0;
  std::string sender;
  std::string location;  // where it was sent from
  std::string message;
  std::int32_t x = -1;  // the event's cell, -1 without a cell or an entity
  std::int32_t y = -1;
  std::int32_t week = 0;
  // The thread number: a telegram that replaces an earlier alarm inherits it.
  std::int32_t serial = 0;
  // The sequence number, unique and increasing from 1: the message reader's
  // key for deleting and withdrawing it.
  std::int32_t id = 0;
  std::int32_t cell_x = 0;  // the entity's cell, else x, y
  std::int32_t cell_y = 0;
  std::int32_t sub_x = 0;  // the entity's place inside its cell, 0 without one
  std::int32_t sub_y = 0;
};

// A kind group's telegrams, oldest first, at most kCapacity: a ring, so that
// a full list loses its oldest by moving its head instead of moving every
// other telegram down, and the newcomer's copy reuses the text buffers of the
// one it replaces. Reads by position give the order a list would.
class TelegramList {
 public:
  static constexpr std::size_t kCapacity = 10;

  template <bool kConst>
  class Iterator {
   public:
    using List = std::conditional_t<kConst, const TelegramList, TelegramList>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = Telegram;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<kConst, const Telegram*, Telegram*>;
    using reference = std::conditional_t<kConst, const Telegram&, Telegram&>;

    Iterator() = default;
    Iterator(List* list, std::size_t index) : list_(list), index_(index) {}
    reference operator*() const { return (*list_)[index_]; }
    pointer operator->() const { return &(*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    Iterator operator+(difference_type n) const {
      return Iterator(list_, static_cast<std::size_t>(static_cast<difference_type>(index_) + n));
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_ && list_ == other.list_; }
    std::size_t index() const { return index_; }

   private:
    List* list_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == kCapacity; }
  Telegram& operator[](std::size_t i) { return slots_[slot(i)]; }
  const Telegram& operator[](std::size_t i) const { return slots_[slot(i)]; }
  Telegram& front() { return slots_[head_]; }
  const Telegram& front() const { return slots_[head_]; }
  Telegram& back() { return slots_[slot(count_ - 1u)]; }
  const Telegram& back() const { return slots_[slot(count_ - 1u)]; }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, count_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

  // Adds at the back; a full list loses its oldest, whose slot takes the copy.
  void push_back(const Telegram& telegram);
  // Removes one, keeping the order of the rest; gives the position after it.
  iterator erase(iterator at);
  void clear() {
    head_ = 0;
    count_ = 0;
  }

 private:
  std::size_t slot(std::size_t i) const {
    const std::size_t s = head_ + i;
    return s < kCapacity ? s : s - kCapacity;
  }
  std::array<Telegram, kCapacity> slots_;
  std::uint8_t head_ = 0;
  std::uint8_t count_ = 0;
};

// The player's telegrams: the tick's event queue, the telegrams the message
// reader has not taken yet, the four inbox lists and the mute flags. Not
// saved.
struct TelegramInbox {
  static constexpr std::size_t kMaxNotices = 256;
  static constexpr std::size_t kMaxPending = 128;
  static constexpr std::size_t kMaxRetired = 128;
  static constexpr std::size_t kGroupSize = TelegramList::kCapacity;
  static constexpr std::size_t kGroups = 4;
  // An alarm closer than this (in sub-units, 96 a cell) to a standing one
  // repeats it.
  static constexpr std::int64_t kAlarmRadius = 1000;

  std::vector<TelegramEvent> notices;  // the tick's events, at most kMaxNotices
  // Filed since the reader last took them, oldest first. A full list drops
  // its oldest from the front on every tick the reader leaves it, so it is
  // not a vector, which would move every other telegram down each time.
  std::deque<Telegram> pending;
  // Sequence numbers of telegrams that left the lists, not yet taken.
  std::vector<std::uint32_t> withdrawn;
  std::uint32_t serial = 0;
  std::uint32_t sequence = 0;
  // 0..3 a gang colour's telegrams, 4 police raids, 5 F.B.I. raids.
  std::uint8_t mute[6] = {};
  // By kind group: 0..2, 3..7, 8, 9..11; at most kGroupSize each, oldest first.
  std::array<TelegramList, kGroups> telegram_lists;

  // The list a kind files into; -1 above kind 11.
  static int group_of(std::uint8_t kind);
  // Queues an event unless the queue is full.
  bool push(const TelegramEvent& event);
  // Files the telegram, giving it its serial and sequence; false when it is
  // refused (an unknown kind, or an alarm repeated from nearly the same spot).
  bool post(Telegram& telegram);
  // Hands a filed telegram to the message reader; a full list loses its oldest.
  void add_pending(const Telegram& telegram);
  // Empties the inbox lists and the retired numbers; counters and mute flags stay.
  void clear_lists();

 private:
  void retire(std::int32_t sequence);
};

}  // namespace vyr::core
