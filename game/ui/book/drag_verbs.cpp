// The drag verbs.
#include "game/ui/book/drag_verbs.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/world/entity.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/pay_and_names.h"

namespace vyr::game::ui::book {
namespace {

// Turns a finished drag on the gang page into a command on the game world: hiring, promoting,
// assigning, demoting or sending a man to the pool. Control enters through run, which picks one
// verb. That verb first commits the pay edit, then tests its own preconditions and either calls
// the command at once or hands it to the yes/no dialog as a callback. The world is only read here;
// changes go through the Commands object, whose result decides most of the sounds and log lines.
constexpr std::uint8_t kRoleBoss = 31;

// Bounds-checked lookup by zero-based entity index, giving null outside the store. The negative
// test comes first so that the cast to unsigned is only made on a value it can hold.
const core::Entity* person_at(const core::World& world, std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= world.entities.size()) return nullptr;
  return &world.entities.entities[static_cast<std::size_t>(index)];
}

// Whether the gang's specialist post (1-based id) is held by a living man
// of the gang.
bool post_filled(const core::World& world, std::int32_t gang, std::uint32_t id) {
  // Post ids are 1-based, so 0 means nobody was appointed. A stale id does not count as filled
  // either: a holder who has died or now belongs to another gang leaves the post open.
  if (id == 0) return false;
  const core::Entity* e = world.entities.find(id);
  return e != nullptr && e->category == core::kCategoryPerson && e->alive != 0 && e->gang == gang;
}

}  // namespace

// Gives the question to ask before a hire would displace a serving accountant or lawyer. Nothing
// comes back when there is no usable player gang, the index is out of range, the candidate is
// neither specialist, or the matching post is open. Callers read an empty result as "no
// replacement", not as an error.
std::optional<std::string> replace_specialist_prompt(const BookContext& ctx, std::int64_t candidate) {
  const core::World& world = *ctx.app->world;
  const std::int32_t g = WorldFacts::human_gang(world);
  const core::Entity* c = person_at(world, candidate);
  if (g < 0 || static_cast<std::size_t>(g) >= world.gangs.size() || c == nullptr) return std::nullopt;
  const core::GangRecord& gang = world.gangs[static_cast<std::size_t>(g)];
  if (c->subtype == kSubtypeAccountant && post_filled(world, g, gang.accountant_id))
    return std::string("Do you really want to replace your current accountant?");
  if (c->subtype == kSubtypeLawyer && post_filled(world, g, gang.lawyer_id))
    return std::string("Do you really want to replace your current lawyer?");
  return std::nullopt;
}

void DragVerbs::cue(int n) const {
  if (ctx_.cues != nullptr) ctx_.cues->play_cue(n);
}

// Code 0 means the command gave no sound for its refusal, so even the general cue stays silent.
// Otherwise cue 1 plays first and then the specific sound, if a player is installed.
void DragVerbs::refusal_sound(std::int32_t code) const {
  if (code == 0) return;
  cue(1);
  if (ctx_.play_sound) ctx_.play_sound(code);
}

// Only posts the question and returns; the action runs later, if the dialog calls on_yes.
// Callbacks passed here must therefore capture by value, since the verb's locals are gone by then.
// With no dialog the action is dropped, not run unasked.
void DragVerbs::ask(std::string text, std::function<void()> on_yes) const {
  if (ctx_.dialog == nullptr) return;
  DialogRequest request;
  request.open = 1;
  request.text = std::move(text);
  request.on_yes = std::move(on_yes);
  request.buttons = DialogRequest::kYesNo;
  ctx_.dialog->assign(std::move(request));
  cue(0);
}

// Also covers the null check on commands: the hire verbs use the pointer without testing it again,
// so this must be called before they do.
bool DragVerbs::listed(std::int32_t candidate) const {
  return ctx_.app->commands != nullptr && ctx_.app->commands->is_listed(candidate);
}

std::uint32_t DragVerbs::current_lieutenant() const {
  // A negative selection is raised to 0 before the cast; -1 would otherwise become 4294967295 as a
  // leader index.
  return static_cast<std::uint32_t>(std::max<std::int64_t>(selected_leader(*ctx_.ui), 0));
}

void DragVerbs::drag_hire_as_lieutenant(std::int32_t candidate) const {
  commit_pay_edit(ctx_);
  const core::World& world = *ctx_.app->world;
  const std::int32_t g = WorldFacts::human_gang(world);
  if (g < 0) return;
  // Checked before any dialog opens, so the player is not asked to confirm a hire that the full
  // limit rules out.
  if (count_lieutenants(world.entities, g) >= kLieutenantLimit) {
    std::printf("[drag] hire-as-lieutenant refused: 8 lieutenants\n");
    return;
  }
  if (!listed(candidate)) return;
  const std::optional<std::string> replace = replace_specialist_prompt(ctx_, candidate);
  Commands* commands = ctx_.app->commands;
  HireArgs args;
  args.person = static_cast<std::uint32_t>(candidate);
  const core::Entity& c = world.entities.entities[static_cast<std::size_t>(candidate)];
  // A specialist whose post is open is hired without a question. Everyone else gets one: the
  // replacement text for a specialist whose post is held, the extra $50 text for any other man.
  if ((c.subtype == kSubtypeAccountant || c.subtype == kSubtypeLawyer) && !replace) {
    if (commands->hire_as_lieutenant(args).ok) cue(2);
    return;
  }
  // Copies of this object, the command pointer and the arguments travel with the callback because
  // it outlives this call.
  ask(replace.value_or("This is gonna cost you an extra $50. You sure you want to do this?"), [self = *this, commands, args] {
    const CmdResult r = commands->hire_as_lieutenant(args);
    // Three outcomes are told apart: a hire with an entity gets the cue and log line, a failure
    // gets its refusal sound, and a success with entity -1 passes in silence. On success the index
    // field carries the weekly wage.
    if (r.ok && r.entity != -1) {
      self.cue(2);
      std::printf("[drag] hired entity %zu as lieutenant (wage $%u/wk)\n", static_cast<std::size_t>(r.entity),
                  static_cast<unsigned>(r.index));
    } else if (!r.ok) {
      self.refusal_sound(r.value);
    }
  });
}

void DragVerbs::drag_hire_as_member(std::int32_t candidate) const {
  commit_pay_edit(ctx_);
  // An empty roster means there is no team to join, so the drag ends before a leader is looked up.
  if (ctx_.ui->roster.empty() || !listed(candidate)) return;
  Commands* commands = ctx_.app->commands;
  HireIntoTeamArgs args;
  args.person = static_cast<std::uint32_t>(candidate);
  args.lieutenant = current_lieutenant();
  // Kept as one callable so that the direct path and the confirmed path behave the same. The
  // leader is fixed in args at the time of the drop, so a later change of selection while the
  // dialog is open does not redirect the hire.
  const auto hire = [self = *this, commands, args] {
    const CmdResult r = commands->hire_as_member(args);
    if (r.ok) {
      self.cue(2);
      std::printf("[drag] hired entity %zu into leader %zu's team\n", static_cast<std::size_t>(args.person),
                  static_cast<std::size_t>(args.lieutenant));
      return;
    }
    if (!r.message.empty()) std::printf("[drag] hire-as-member refused: %s\n", r.message.c_str());
    self.refusal_sound(r.value);
  };
  if (const std::optional<std::string> replace = replace_specialist_prompt(ctx_, candidate)) ask(*replace, hire);
  else hire();
}

// Needs neither a roster nor a free lieutenant place, as the man joins no team; only the
// specialist question can delay it.
void DragVerbs::drag_hire_to_pool(std::int32_t candidate) const {
  commit_pay_edit(ctx_);
  if (!listed(candidate)) return;
  Commands* commands = ctx_.app->commands;
  HireArgs args;
  args.person = static_cast<std::uint32_t>(candidate);
  const auto hire = [self = *this, commands, args] {
    const CmdResult r = commands->hire_to_pool(args);
    if (r.ok) {
      self.cue(2);
      std::printf("[drag] hired entity %zu into the pool\n", static_cast<std::size_t>(args.person));
    } else {
      self.refusal_sound(r.value);
    }
  };
  if (const std::optional<std::string> replace = replace_specialist_prompt(ctx_, candidate)) ask(*replace, hire);
  else hire();
}

void DragVerbs::drag_promote_member(std::uint64_t person) const {
  commit_pay_edit(ctx_);
  if (ctx_.app->commands == nullptr) return;
  const core::World& world = *ctx_.app->world;
  const WorldFacts& facts = *ctx_.facts;
  // Membership is tested first, and the short circuit keeps the entity store from being indexed
  // with a person who fails it.
  if (!facts.is_player_member(person) || world.entities.entities[person].subtype != kSubtypeHood) return;
  if (count_lieutenants(world.entities, WorldFacts::human_gang(world)) >= kLieutenantLimit) {
    std::printf("[drag] promote refused: 8 lieutenants\n");
    return;
  }
  const core::Entity& p = world.entities.entities[person];
  // The wage he would draw in role 31, set against his present one. At $40 now and $60 in the new
  // role, the question names the difference of $20.
  const std::int32_t wage = p.wage_as(kRoleBoss);
  const std::int32_t current = p.wage;
  Commands* commands = ctx_.app->commands;
  PromoteArgs args;
  args.member = static_cast<std::uint32_t>(person);
  args.wage = static_cast<std::uint32_t>(wage);
  const auto promote = [commands, args, person, wage] {
    if (commands->promote_member(args).ok)
      std::printf("[drag] promoted entity %zu (wage $%d/wk)\n", static_cast<std::size_t>(person), wage);
  };
  // The player is asked only when the promotion raises the wage. If he already earns as much or
  // more, it goes ahead at once, still with the role's wage in args.
  if (current < wage) {
    std::string first, last;
    std::string name = facts.person_name(person, first, last) ? short_person_name(first, last) : std::string();
    // The rank title stands in when no name is found or the short form is empty, so the question
    // still names someone.
    if (name.empty()) name = facts.rank_title(person, ctx_.ui->roster);
    char text[kPromoteQuestionLimit + 1];
    // Longer text is cut to kPromoteQuestionLimit characters, the extra byte in the buffer being
    // the terminator. The buffer is local, but ask takes a std::string and so keeps its own copy.
    std::snprintf(text, sizeof text, "Promoting %s will cost an extra $%i each week. Sure you want to do this?",
                  name.c_str(), wage - current);
    ask(text, promote);
    return;
  }
  promote();
  cue(2);
}

// Moves a man already in the player's gang under the selected leader. It costs no confirmation,
// and a refusal is only logged, without a sound.
void DragVerbs::drag_assign(std::uint64_t member) const {
  commit_pay_edit(ctx_);
  if (ctx_.app->commands == nullptr) return;
  if (!ctx_.facts->is_player_member(member) || ctx_.ui->roster.empty()) return;
  AssignArgs args;
  args.member = static_cast<std::uint32_t>(member);
  args.lieutenant = current_lieutenant();
  const CmdResult r = ctx_.app->commands->assign_to_lieutenant(args);
  if (r.ok) {
    cue(0);
    std::printf("[drag] assigned entity %zu to leader %zu's team\n", static_cast<std::size_t>(member),
                static_cast<std::size_t>(args.lieutenant));
  } else if (!r.message.empty()) {
    std::printf("[drag] assign refused: %s\n", r.message.c_str());
  }
}

// Does no membership test of its own; the command decides, and a refusal ends the verb silently.
// On success the index field holds the new weekly wage.
void DragVerbs::drag_demote(std::uint64_t lieutenant) const {
  commit_pay_edit(ctx_);
  if (ctx_.app->commands == nullptr) return;
  MemberArgs args;
  args.member = static_cast<std::uint32_t>(lieutenant);
  const CmdResult r = ctx_.app->commands->demote_lieutenant(args);
  if (!r.ok) return;
  cue(0);
  std::printf("[drag] demoted lieutenant %zu (team dispersed, wage $%u/wk)\n", static_cast<std::size_t>(lieutenant),
              static_cast<unsigned>(r.index));
}

void DragVerbs::drag_to_pool(std::uint64_t member) const {
  commit_pay_edit(ctx_);
  if (ctx_.app->commands == nullptr) return;
  MemberArgs args;
  args.member = static_cast<std::uint32_t>(member);
  if (!ctx_.app->commands->send_to_pool(args).ok) return;
  cue(0);
  std::printf("[drag] member %zu sent back to the pool\n", static_cast<std::size_t>(member));
}

void DragVerbs::run(DragVerb verb, std::int64_t arg) const {
  // Negative means no person was dragged. It must be dropped before the unsigned cast, which would
  // turn -1 into a huge index.
  if (arg < 0) return;
  const auto u = static_cast<std::uint64_t>(arg);
  // The hire verbs take a 32-bit index, so large values are clamped instead of wrapping:
  // 3000000000 becomes 2147483647, not a negative number.
  const auto c = static_cast<std::int32_t>(std::min<std::int64_t>(arg, INT32_MAX));
  switch (verb) {
    case DragVerb::kPromoteMember: drag_promote_member(u); break;
    case DragVerb::kAssign: drag_assign(u); break;
    case DragVerb::kDemote: drag_demote(u); break;
    case DragVerb::kToPool: drag_to_pool(u); break;
    case DragVerb::kHireAsLieutenant: drag_hire_as_lieutenant(c); break;
    case DragVerb::kHireAsMember: drag_hire_as_member(c); break;
    case DragVerb::kHireToPool: drag_hire_to_pool(c); break;
  }
}

}  // namespace vyr::game::ui::book
