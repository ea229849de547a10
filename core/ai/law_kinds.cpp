// What a computer gang does about the law (tax suspicion, court cases,
// bribes of officials, specialists), the mayoral race and its campaigns
// against rival gangs.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/ai/ai_planners.h"
#include "core/ai/executor_base.h"
#include "core/ai/person_roles.h"
#include "core/ai/task_executor.h"
#include "core/economy/value_formulas.h"
#include "core/world/cell_ops.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

using ai_roles::kAccountant;
using ai_roles::kHood;
using ai_roles::kKeeper;
using ai_roles::kLawyer;
using ai_roles::kLieutenant;
constexpr std::uint8_t kBossClass = ai_roles::kBoss;
constexpr std::uint16_t kBossRole = ai_roles::kCrewHeadRole;

// Bribe classes: a policeman, the investigator, the judge, the attorney,
// the mayor and the police chief.
constexpr std::int32_t kClassPoliceman = 17;
constexpr std::int32_t kClassInvestigator = 18;
constexpr std::int32_t kClassJudge = 21;
constexpr std::int32_t kClassAttorney = 22;
constexpr std::int32_t kClassMayor = 32;
constexpr std::int32_t kClassChief = 33;

// A lawyer whose week holds more order time than this takes no bribe errand.
constexpr std::int32_t kLawyerWeek = 12000;
// The attorney's prosecution skill above which a defended case has him killed.
constexpr int kDangerousAttorney = 192;
// A strike list with two entries sets off more exploring; one with three does not.
constexpr std::size_t kPremisesListShort = 3;

// Runs one task node of the gang's plan. Each handler either books orders, spends from the shared
// budget or spawns child tasks, and answers 0 when it got nowhere, 1 while the node stays open and
// 2 when it is done. The kinds feed each other: law and order (31) starts the chief (38), court
// (34) and tax (32) tasks, court defence starts bribes (36) and case defences (40), and a bribe
// may first need a lawyer (39) or money (1).
class LawKinds : ExecutorBase {
 public:
  LawKinds(World& world, AiTurn& turn) : ExecutorBase(world, turn) {}

  int run(GangTask& n) {
    switch (n.kind) {
      case 26: return campaign(n);
      case 29: return explore(n);
      case 31: return law_and_order(n);
      case 32: return tax(n);
      case 34: return court_defence(n);
      case 36: return bribe(n);
      case 37: return deliver_money(n);
      case 38: return sweeten_chief(n);
      case 39: return hire(n, kLawyer);
      case 40: return defend_case(n);
      case 50: return politics(n);
      case 53: return hire(n, kAccountant);
      case 54: return patrol(n);
      case 55:
      case 57: return strike_list(n);
      case 56: return attack(n);
      case 58: return accountant_hit(n);
      case 59: return press_leader(n);
      case 60: return boss_hit(n);
      default: return 0;
    }
  }

 private:
  static std::size_t rival_of(const GangTask& n) { return static_cast<std::size_t>(n.param & 3); }
  RivalMap& entry(std::size_t r) { return w_.rival_map(g_, r); }
  // A missing id and a dead person both come back as null, so one test covers an empty post and a
  // lost man.
  const Entity* live_person(std::uint32_t id) const {
    const Entity* e = w_.entities.find(id);
    return w_.is_live_person(e) ? e : nullptr;
  }
  static std::size_t marked_blocks(const RivalMap& e) {
    return static_cast<std::size_t>(std::count_if(e.blocks.begin(), e.blocks.end(), [](std::uint8_t b) { return b != 0; }));
  }
  // The ending of the strike kinds: children wait, else done when the
  // strike or the exploration did anything.
  static int strike_ending(GangTask& n) {
    // Without children, expanded is the only trace that the handler did something, so it has to be
    // set before this call.
    if (n.children.empty()) return n.expanded ? 2 : 0;
    n.expanded = true;
    return 1;
  }
  // Explores the rival's ground when its map is thin.
  void explore_more(GangTask& n) {
    // One exploration at a time is enough. The added bit leaves the rival's number alone: for
    // rival 2 the child gets 0x42, whose low bits still read 2.
    if (n.contains_kind(29)) return;
    if (spawn(n, 29, n.param | 0x40) != 0) n.expanded = true;
  }
  // The id has to be the one target was found by, since the tag is read from target and the pair
  // is stored unchecked.
  Order person_order(std::uint8_t kind, const Entity& target, std::uint32_t id, std::uint32_t x, std::uint32_t y) {
    Order o = ai_order_template(kind, x, y);
    o.target_entity = id;
    o.target_tag = target.tag;
    return o;
  }

  int campaign(GangTask& n) {
    const std::size_t r = rival_of(n);
    // The campaign lives only while the stance towards the rival is above 1 and the rival is
    // active. The size test comes first because it protects the index.
    if (r < gang_.stance.size() && gang_.stance[r] > 1 && active(r)) {
      n.run_always = true;
      const std::uint32_t trend = entry(r).code;
      // The boss hit is tried first, then the kind named by the rival map, then the accountant and
      // the leader. A map code outside 54 to 60 is passed over, and a code that repeats one of the
      // others adds no second child while the first is still held.
      for (const std::uint32_t kind : {60u, trend, 58u, 59u}) {
        if (kind < 54 || kind > 60) continue;
        const auto k = static_cast<std::uint8_t>(kind);
        if (!n.contains_kind(k)) spawn(n, k, n.param);
      }
      return n.children.empty() ? 0 : 1;
    }
    // Once the quarrel is over the open strikes are torn down with it, so none of them outlives
    // the campaign.
    ai_destroy_children(state_, n);
    n.expanded = true;
    n.run_always = false;
    return 2;
  }

  int explore(GangTask& n) {
    // Bit 0x80 in the parameter bars the exploration outright. The rival is read from the low four
    // bits, so the 0x40 added by the strike kinds does no harm here.
    if ((n.param & 0x80) != 0 || !t_.can_act) return 0;
    if (!w_.ai_explore(g_, static_cast<std::size_t>(n.param & 15), t_.sink)) return 0;
    n.expanded = true;
    return 2;
  }

  int law_and_order(GangTask& n) {
    // This node stays open: it returns 1 on every run and starts again with expanded cleared, so
    // its children are looked at anew each time.
    n.run_always = true;
    n.expanded = false;
    const OfficialDisposition& chief = w_.city_values.chief;
    auto standing = [&](std::size_t j) { return static_cast<int>(chief.like[j]) - static_cast<int>(chief.fear[j]); };
    const int own = standing(std::min<std::size_t>(g_, 3));
    int below = 0;
    for (std::size_t j = 0; j < gang_slots(); ++j) below += standing(j) < own ? 1 : 0;
    // Band 1 leaves the chief's standing as it is and each band above adds 64. A standing of 100
    // weighs 100 at band 1, which needs more than two gangs ranked below; at band 2 it weighs 164
    // and is enough alone.
    const int weighed = own + 64 * gang_.ai_profile.aggression_band() - 64;
    if ((weighed > 128 || (below > 2 && weighed > 0)) && !n.contains_kind(38)) {
      ai_spawn_child_unless_done(w_, t_, n, 38);
    }
    for (const std::uint8_t kind : {std::uint8_t{34}, std::uint8_t{32}}) {
      if (!n.contains_kind(kind)) ai_spawn_child_unless_done(w_, t_, n, kind);
    }
    return 1;
  }

  int tax(GangTask& n) {
    // The gang number is tested before it indexes the suspicion table. Without suspicion there is
    // nothing to do and the task fails at once.
    if (g_ >= 4 || w_.justice.tax_suspicion[g_] <= 0) return 0;
    // With a living accountant the work goes to a kind 3 task; without one, kind 53 hires him
    // first.
    spawn(n, live_person(gang_.accountant_id) != nullptr ? 3 : 53);
    if (n.children.empty()) return 0;
    n.expanded = true;
    return 1;
  }

  bool suspect_of_gang(const CrimeCase& c) const {
    return std::any_of(c.suspects.begin(), c.suspects.end(), [&](std::uint32_t id) {
      const Entity* e = w_.entities.find(id);
      return e != nullptr && e->gang == static_cast<std::int32_t>(g_);
    });
  }

  // The defence a convicted suspect of the gang is worth (1..4); 0 when a
  // man of the gang the defence cannot speak for stands accused.
  std::int32_t defence_level(const CrimeCase& c) const {
    std::int32_t level = 0;
    for (const std::uint32_t id : c.suspects) {
      const Entity* e = w_.entities.find(id);
      if (e == nullptr || e->gang != static_cast<std::int32_t>(g_)) continue;
      if (e->subtype == kKeeper || (g_ < 4 && id == w_.boss_ids[g_])) {
        level = 4;
      } else if (e->subtype == kAccountant || e->subtype == kLawyer || e->subtype == kBossClass ||
                 (e->subtype == kLieutenant && e->role == kBossRole)) {
        level = 3;
      } else if (e->subtype == kLieutenant || e->subtype == kHood) {
        // An average of exactly 32 is still level 1; 33 makes it 2.
        level = e->skill_average() > 32 ? 2 : 1;
      } else {
        // One such man outweighs everybody found before him. The caller tells this 0 from a case
        // without suspects of the gang by asking suspect_of_gang.
        return 0;
      }
    }
    return level;
  }

  // The pointer leads into the case list itself, so it must not be kept across a change to that
  // list. Null means no case has this serial.
  CrimeCase* case_by_serial(std::uint32_t serial) {
    for (CrimeCase& c : w_.justice.cases) {
      if (c.id == serial) return &c;
    }
    return nullptr;
  }

  bool predicts_conviction(const DocketEntry& e, CrimeCase& c) {
    // The forecast uses the same roll as a verdict, with the world's own generator. Without a
    // generator it is false, and no case gets defended.
    return w_.rng != nullptr && w_.justice.roll_verdict(e, c, w_.entities, &w_.gangs, *w_.rng) == DocketEntry::kGuilty;
  }

  int court_defence(GangTask& n) {
    for (const CrimeCase& c : w_.justice.cases) {
      if (!c.police() || c.stage != case_status::kInvestigating || live_person(c.investigator) == nullptr ||
          !suspect_of_gang(c)) {
        continue;
      }
      // The child reads the first value as the person to bribe and the second as the bribe class,
      // so the order of the two matters.
      ai_spawn_child_with_params(w_, t_, n, 36, static_cast<std::int32_t>(c.investigator), kClassInvestigator);
    }
    for (std::size_t i = 0; i < w_.justice.docket.size(); ++i) {
      const DocketEntry& e = w_.justice.docket[i];
      // The defended mark keeps a second defence off the same entry; defend_case clears it when it
      // closes, and the entry can then be taken up again.
      if (e.defended != 0 || e.state == DocketEntry::kClosing || e.state == DocketEntry::kGone) continue;
      CrimeCase* c = case_by_serial(e.case_serial);
      if (c == nullptr || !predicts_conviction(e, *c)) continue;
      const std::int32_t level = defence_level(*c);
      // A man who cannot be spoken for ends the whole node, while a case that does not touch the
      // gang is merely skipped.
      if (level == 0 && suspect_of_gang(*c)) return 0;
      if (level == 0) continue;
      const auto serial = static_cast<std::int32_t>(e.case_serial);
      // With the child list full, a new defence can only displace a weaker one. A level 4 case
      // pushes out the first defence found below 4; one of equal level stays, and the new case
      // goes without.
      if (n.children.size() >= GangTask::kMaxChildren) {
        auto weaker = std::find_if(n.children.begin(), n.children.end(), [&](const std::unique_ptr<GangTask>& ch) {
          return ch->kind == 40 && ch->param < level;
        });
        if (weaker == n.children.end()) continue;
        std::unique_ptr<GangTask> defence = make_gang_task(state_, 40);
        defence->param = level;
        defence->param2 = serial;
        // The new defence is tried before the old one is given up. Unless it answers 1 it is
        // destroyed and the weaker child keeps its place.
        if (w_.walk_gang_tasks(state_, *defence, t_.runner) == 1) {
          destroy_gang_task(state_, std::move(*weaker));
          *weaker = std::move(defence);
          w_.justice.docket[i].defended = 1;
        } else {
          destroy_gang_task(state_, std::move(defence));
        }
      } else if (ai_spawn_child_with_params(w_, t_, n, 40, level, serial) == 1) {
        w_.justice.docket[i].defended = 1;
      }
    }
    return n.children.empty() ? 2 : 1;
  }

  int bribe(GangTask& n) {
    if (n.param == 0) return 0;
    std::int32_t klass = n.param2;
    const Entity* person = nullptr;
    auto id = static_cast<std::uint32_t>(n.param);
    // Class 0 stands for the police chief; sweeten_chief relies on this, as it passes no class.
    if (klass == 0) klass = kClassChief;
    const bool with_person = bribe_task_names_person(n);
    if (with_person) {
      person = live_person(id);
      if (person == nullptr) return 0;
    } else {
      // Without a named person the parameter is only a nonzero marker. Clearing the id keeps it
      // from being priced as if it were a person.
      id = 0;
    }
    // An unknown class closes the task as done, before any money or lawyer is involved.
    if (klass != kClassInvestigator && klass != kClassPoliceman && klass != kClassJudge && klass != kClassAttorney &&
        klass != kClassMayor && klass != kClassChief) {
      n.expanded = true;
      return 2;
    }
    const Entity* lawyer = live_person(gang_.lawyer_id);
    if (lawyer == nullptr) {
      // A bribe needs a living lawyer to carry it. If a hiring task is already present, this one
      // closes instead of starting another.
      if (!present(39)) return ai_spawn_child_or_finish(w_, t_, n, 39, -1);
      n.expanded = true;
      return 2;
    }
    std::int64_t price = 0;
    // The chief has no person to ask, so his price comes from the city's record of his
    // disposition; all other classes go through offer_bribe.
    if (klass == kClassChief) {
      const std::array<std::uint8_t, 12> bytes = w_.city_values.chief.bytes();
      price = bribe_price(bytes.data(), static_cast<int>(g_), &w_.tuning_values);
    } else {
      price = w_.offer_bribe(klass, id, static_cast<int>(g_));
    }
    // The budget must exceed the price: a price equal to the budget already leads to a kind 1 task
    // for the sum, cut to what a 32-bit parameter holds.
    if (price >= budget()) {
      return ai_spawn_child_or_finish(w_, t_, n, 1, static_cast<std::int32_t>(std::min<std::int64_t>(price, INT32_MAX)));
    }
    budget() -= price;

    // The lawyer goes to the home of a named person, to the city hall for the mayor, and otherwise
    // to the first justice post. A negative position from any of these is refused below.
    CellPos target;
    if (person != nullptr) {
      target = {person->home_x, person->home_y};
    } else if (klass == kClassMayor) {
      target = w_.city_hall_cell();
    } else {
      target = {w_.justice.posts[0].x, w_.justice.posts[0].y};
    }
    const std::uint64_t lawyer_index = entity_index(gang_.lawyer_id);
    if (lawyer_week(lawyer_index) > kLawyerWeek || target.x < 0 || target.y < 0 ||
        w_.order_blocker(static_cast<std::int64_t>(g_), order_kind::kBribeOfficial, price) != 0) {
      sim_log("bribe36: g%zu's proposal refused by the lawyer's list", g_);
    } else {
      Order o = ai_order_template(order_kind::kBribeOfficial, static_cast<std::uint32_t>(target.x),
                                  static_cast<std::uint32_t>(target.y));
      o.setup_class = static_cast<std::uint8_t>(klass);
      o.amount = static_cast<std::int32_t>(std::min<std::int64_t>(price, INT32_MAX));
      if (person != nullptr) {
        o.target_entity = id;
        o.target_tag = person->tag;
      }
      // This order goes straight into the lawyer's own queue, not through the turn's plan sink as
      // the killings and money deliveries do.
      w_.orders.push_order(lawyer_index, o);
      sim_log("bribe36: g%zu's lawyer takes a bribe of %lld to class %d (idx1 %d)", g_, static_cast<long long>(price),
              klass, static_cast<int>(id));
    }
    n.expanded = true;
    return 2;
  }

  // The order time the lawyer's week would hold with one more bribe errand.
  std::int32_t lawyer_week(std::uint64_t index) {
    OrderTimeEnv env;
    w_.group_time_env(env, false);
    // The count starts with the new errand, so a lawyer without an order slot has only that.
    // Exactly 12000 still passes, since bribe refuses only what lies above.
    std::int32_t total = env.base_duration(order_kind::kBribeOfficial);
    if (const OrderSlot* slot = w_.orders.slot_of(index)) {
      if (slot->current) total += env.base_duration(slot->current->kind);
      for (const Order& o : slot->queue) total += env.base_duration(o.kind);
    }
    return total;
  }

  int deliver_money(GangTask& n) {
    const std::optional<CellPos> at = w_.ai_hideout_cell(g_);
    const CellMap* m = w_.city_map();
    const Cell* c = at && m ? m->cell_at(static_cast<std::uint32_t>(at->x), static_cast<std::uint32_t>(at->y)) : nullptr;
    if (c == nullptr) return 0;
    // The sum depends on the level of the hideout cell. As with bribes, a budget that only just
    // equals it does not pay.
    const std::int32_t amount = quality_price(c->level);
    if (amount < budget()) {
      budget() -= amount;
      Order o = ai_order_template(order_kind::kDeliverMoney, c->x, c->y);
      o.amount = amount;
      t_.sink.advance_one_man();
      t_.sink.book_and_move_on(o);
      n.expanded = true;
      return 2;
    }
    // When money is short a kind 1 child is tried for the whole amount. It is kept only on a
    // result of 1; a 0 fails this node too, and any other result leaves the node open with
    // expanded false, to look at the budget again.
    int r = 0;
    std::unique_ptr<GangTask> cash = ai_make_and_walk(w_, t_, 1, amount, 0, r);
    ai_keep_or_drop(t_, n, std::move(cash), r == 1);
    if (r == 0) return 0;
    n.expanded = r == 1;
    return 1;
  }

  int sweeten_chief(GangTask& n) {
    // The bribe is tried first and the money delivery only if the bribe got nowhere. The first
    // nonzero result becomes the node's own.
    for (const std::uint8_t kind : {std::uint8_t{36}, std::uint8_t{37}}) {
      int r = 0;
      std::unique_ptr<GangTask> child = ai_make_and_walk(w_, t_, kind, 1, 0, r);
      ai_keep_or_drop(t_, n, std::move(child), r == 1);
      if (r != 0) {
        n.expanded = true;
        return r;
      }
    }
    return 0;
  }

  int hire(GangTask& n, std::uint8_t subtype) {
    if (live_person(subtype == kLawyer ? gang_.lawyer_id : gang_.accountant_id) != nullptr) return 2;
    std::int32_t fee = 0;
    // A 2 settles the matter. A -1 leads to a money task for the fee, which the call fills in. If
    // that task does not stay open, or another result came back, the search for sites below takes
    // over.
    const std::int32_t hired = w_.ai_hire_specialist(g_, subtype, fee);
    if (hired == 2) return 2;
    if (hired == -1 && spawn(n, 1, fee) == 1) {
      n.expanded = true;
      return 1;
    }
    std::int32_t marked = 0;
    // A 3 closes the task before the weight is lowered and before the pending orders are flushed;
    // other results pass through both.
    if (w_.ai_mark_specialist_sites(g_, subtype, t_.pending, marked) == 3) {
      n.expanded = true;
      return 2;
    }
    if (n.kind == 53) n.weight -= 6;
    // Marking sites only fills the pending list, so it has to be flushed before the node returns,
    // even when no site was marked.
    ai_flush_pending_orders(t_);
    if (marked < 1) return 0;
    n.expanded = true;
    return 2;
  }

  int defend_case(GangTask& n) {
    // Closing a defence frees the docket entry for court_defence and clears the serial, so this
    // node matches no entry on a later run.
    auto done = [&](DocketEntry* e) {
      n.expanded = true;
      if (e != nullptr) e->defended = 0;
      n.param2 = 0;
      return 2;
    };
    DocketEntry* e = nullptr;
    for (DocketEntry& d : w_.justice.docket) {
      // A serial of 0 means the node has no case. Without that test it could match an entry
      // numbered 0.
      if (n.param2 != 0 && d.case_serial == static_cast<std::uint32_t>(n.param2) && d.state != DocketEntry::kGone) {
        e = &d;
        break;
      }
    }
    if (e == nullptr) {
      n.expanded = true;
      n.param2 = 0;
      return 2;
    }
    CrimeCase* c = case_by_serial(e->case_serial);
    // The verdict is forecast anew on each run, so a defence ends as soon as a conviction is no
    // longer expected.
    if (e->state == DocketEntry::kClosing || c == nullptr || !predicts_conviction(*e, *c)) return done(e);
    // Marks are one above the gang number, so gang 0 writes 1 and a mark of 0 belongs to no gang.
    const auto own_mark = static_cast<std::uint8_t>(g_ + 1);
    // An empty jury counts as bought, since all_of holds on an empty list. A juror who can no
    // longer be found makes it false.
    const bool jury_bought = std::all_of(c->jury.begin(), c->jury.end(), [&](std::uint32_t id) {
      const Entity* j = w_.entities.find(id);
      return j != nullptr && j->category == kCategoryPerson && j->juror_mark == own_mark;
    });
    const std::int32_t level = n.param;
    if (level < 1 || level > 4) return 1;
    const std::uint32_t judge_id = c->judge, attorney_id = c->attorney;
    const Entity* judge = live_person(judge_id);
    const Entity* attorney = live_person(attorney_id);
    const std::size_t g = std::min<std::size_t>(g_, 3);
    // The measures add up with the level: 2 and above may bribe the attorney, 3 and above may have
    // him killed, and 4 also goes for the judge. The judge comes first, and as both bribes look
    // for an open kind 36 child, a judge's bribe still in progress holds back the attorney's.
    if (level == 4 && judge != nullptr && !n.contains_kind(36)) {
      const std::int64_t price = w_.offer_bribe(kClassJudge, judge_id, static_cast<int>(g_));
      if (price < budget()) {
        budget() -= price;
        ai_spawn_child_with_params(w_, t_, n, 36, static_cast<std::int32_t>(judge_id), kClassJudge);
      } else if (e->countdown > 1 && spawn(n, 1, clamp_price(price)) == 1) {
        n.expanded = true;
      }
    }
    if (level >= 3 && attorney != nullptr && attorney->stats[kSkillStealth] > kDangerousAttorney) {
      w_.ai_push_plan_item(t_.sink, person_order(order_kind::kKillPerson, *attorney, attorney_id, attorney->x, attorney->y));
    }
    // A fully bought jury makes the attorney's bribe needless unless he likes the gang by more
    // than 100; then he is approached all the same.
    if (level >= 2 && attorney != nullptr && (!jury_bought || attorney->like[g] > 100) && !n.contains_kind(36)) {
      // The attorney is priced as the judge.
      const std::int64_t price = w_.offer_bribe(kClassJudge, judge_id, static_cast<int>(g_));
      if (price < budget()) {
        budget() -= price;
        ai_spawn_child_with_params(w_, t_, n, 36, static_cast<std::int32_t>(attorney_id), kClassAttorney);
      } else if (!n.contains_kind(1)) {
        spawn(n, 1, clamp_price(price));
      }
    }
    int best = 0;
    for (const std::uint32_t id : c->jury) {
      const Entity* j = w_.entities.find(id);
      if (j != nullptr && j->juror_mark == own_mark) best = std::max<int>(best, j->like[g]);
    }
    if (best > 0) {
      sim_log("acase: g%zu wk %u, record %d: the juror read past the jury (best %d) names no person", g_, w_.week,
              n.param2, best);
    }
    return 1;
  }
  // Task parameters hold 32 bits, so a larger price is capped, and a negative one becomes 0.
  static std::int32_t clamp_price(std::int64_t price) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, 0, INT32_MAX));
  }

  int politics(GangTask& n) {
    n.expanded = false;
    n.run_always = true;
    std::int32_t slot = -1;
    bool lawyer = false;
    ai_consider_mayoral_race(w_, g_, slot, lawyer);
    // Both findings are left on the turn on each run, including runs that find no race, so no old
    // value stays behind.
    t_.race_slot = slot;
    t_.lawyer_wanted = lawyer;
    if (slot > 0) {
      if (slot == 1 || slot == 2) {
        const CityHall& hall = w_.city_hall;
        std::int32_t official = 1, klass = kClassMayor;
        // In slot 1 with the incumbent running, the bribe goes to the mayor's office and the 1
        // only keeps the parameter nonzero. Otherwise the slot's principal is approached under the
        // judge's class, and a principal of 0 means no bribe.
        if (!(slot == 1 && hall.incumbent_runs != 0)) {
          klass = kClassJudge;
          official = static_cast<std::int32_t>(slot == 1 ? hall.principal1 : hall.principal2);
        }
        if (official != 0 && ai_spawn_child_with_params(w_, t_, n, 36, official, klass) == 1) n.expanded = true;
      }
      // Any positive slot also calls for a money delivery, not only the two that bribe.
      if (!n.contains_kind(37)) spawn(n, 37);
    }
    if (lawyer && !present(39)) spawn(n, 39);
    ai_flush_pending_orders(t_);
    return n.children.empty() ? 2 : 1;
  }

  int patrol(GangTask& n) {
    // The weight drops on every run, even when the gang cannot act and no patrol is booked.
    --n.weight;
    if (t_.can_act) w_.ai_patrol_rival(g_, rival_of(n), t_.sink);
    return 2;
  }

  int strike_list(GangTask& n) {
    const std::size_t r = rival_of(n);
    const RivalMap& e = entry(r);
    const std::vector<std::uint32_t>& list = n.kind == 55 ? e.premises : e.owned_sites;
    // The length is taken before the strike, so the choice to explore rests on the list as it
    // stood then. An empty list skips the strike and only explores.
    const std::size_t listed = list.size();
    if (listed != 0 && t_.can_act) {
      w_.ai_strike_premises(g_, r, n.kind, t_.sink);
      n.expanded = true;
    }
    if (listed < kPremisesListShort) explore_more(n);
    return strike_ending(n);
  }

  int attack(GangTask& n) {
    const std::size_t r = rival_of(n);
    if (t_.can_act && w_.ai_attack_rival(g_, r, t_.sink)) n.expanded = true;
    // Integer division sets the bar: a rival with 10 blocks needs 3 marked, so 2 send out a scout.
    // With fewer than 3 blocks the bar is 0 and none is sent.
    if (marked_blocks(entry(r)) < blocks_of(r) / 3) explore_more(n);
    return strike_ending(n);
  }

  int accountant_hit(GangTask& n) {
    const std::size_t r = rival_of(n);
    if (!active(r)) return 0;
    // The strike on the rival's sites is tried whether or not the accountant can be found.
    spawn(n, 57, n.param);
    const std::uint32_t id = w_.gangs[r].accountant_id;
    const Entity* accountant = live_person(id);
    if (accountant != nullptr && t_.can_act && t_.sink.has_room()) {
      t_.sink.book_with_four_row_advance(person_order(order_kind::kKillPerson, *accountant, id, accountant->x, accountant->y));
      n.expanded = true;
    }
    if (n.children.empty()) return n.expanded ? 2 : 0;
    return 1;
  }

  int press_leader(GangTask& n) {
    const std::size_t r = rival_of(n);
    // The tests run from left to right, so the call that books orders is reached only against an
    // active rival with a living boss, on a turn that can act.
    if (active(r) && live_person(w_.boss_ids[r]) != nullptr && t_.can_act && w_.ai_press_leader(g_, r, t_.sink)) {
      n.expanded = true;
    }
    if (!n.contains_kind(29)) {
      // Counts what the rival really holds, to measure the gang's map of him against it. A cell
      // with the rival's premises counts there and not as a business too.
      std::size_t premises = 0, businesses = 0;
      if (const CellMap* m = w_.city_map()) {
        for (const Cell& c : m->cells) {
          if (c.is_building_part()) continue;
          if (c.has_premises != 0 && c.premises.owner_gang == static_cast<std::int32_t>(r)) {
            ++premises;
          } else if (ai_is_building_kind(c) && c.owner_gang == static_cast<std::int32_t>(r)) {
            ++businesses;
          }
        }
      }
      const RivalMap& e = entry(r);
      // Any one gap is enough: four businesses on the city map against three listed sites sends a
      // scout, even if all premises and blocks are known.
      if (e.owned_sites.size() < businesses || e.premises.size() < premises || marked_blocks(e) < blocks_of(r)) {
        int res = 0;
        std::unique_ptr<GangTask> scout = ai_make_and_walk(w_, t_, 29, n.param | 0x40, 0, res);
        ai_keep_or_drop(t_, n, std::move(scout), res == 1);
        // An exploration that finishes at once answers 2 and is not kept as a child, so the mark
        // set here is what makes this node count as done.
        if (res != 0) n.expanded = true;
      }
    }
    if (n.children.empty()) return n.expanded ? 2 : 0;
    return 1;
  }

  int boss_hit(GangTask& n) {
    const std::size_t r = rival_of(n);
    // A rival who is gone closes the task as done, while a turn that cannot act gives 0.
    if (!active(r)) return 2;
    if (!t_.can_act) return 0;
    return w_.ai_hit_rival_boss(g_, r, t_.sink) != 0 ? 2 : 0;
  }
};

}  // namespace

// The handler object lasts for one node only; whatever must survive the call is kept in the world,
// the turn or the node.
int ai_execute_law_kind(World& world, AiTurn& turn, GangTask& node) { return LawKinds(world, turn).run(node); }

}  // namespace vyr::core
