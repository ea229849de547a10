// The roster: hiring from the hire list, building and breaking up teams,
// wages, firing and killing one's own men, team names and patrol areas.
// The world operations decide; these commands check what the book's pages
// rely on first and word the full team.
#include <algorithm>

#include "audio/sound_cues.h"
#include "core/world/team_count.h"
#include "core/world/world.h"
#include "game/commands/commands.h"

namespace vyr::game {
namespace {

// Role numbers handed to world.hire_listed. They decide whether a hired man joins a team, becomes
// a lieutenant or waits in the pool.
constexpr std::int32_t kRoleTeam = 15;
constexpr std::int32_t kRoleLieutenant = 16;
constexpr std::int32_t kRolePool = 26;
// Passed to hire_listed in place of a lieutenant's id when the man joins no team.
constexpr std::uint64_t kNoLieutenant = ~0ull;
constexpr std::uint32_t kTeamLimit = 9;
constexpr std::uint8_t kSubtypeHood = 29;
constexpr std::int32_t kWorldTeamFull = -2;

CmdResult team_full() { return CmdResult::failure("team full (9)", 0); }
CmdResult refused() { return CmdResult::failure({}, 0); }

// The meaning of index depends on the command: hire_single puts a new lieutenant's wage there,
// set_member_wage the stored wage. An entity of -1 means the result names no man.
CmdResult success_with(std::int64_t index, std::int64_t entity) {
  CmdResult r = CmdResult::success();
  r.index = index;
  r.entity = entity;
  return r;
}

}  // namespace

// The negative test has to come before the cast: -1 would otherwise turn into a huge unsigned id.
// The list is fetched from the world on each call, so a man hired a moment ago is judged by the
// current list.
bool Commands::is_listed(std::int32_t person) const {
  if (person < 0) return false;
  const std::vector<std::uint64_t> listed = world.listed_for_hire();
  return std::find(listed.begin(), listed.end(), static_cast<std::uint64_t>(person)) != listed.end();
}

CmdResult Commands::hire_as_member(const HireIntoTeamArgs& args) {
  // The arguments are captured before the first check, and refusals leave through report as well,
  // so a refused command is recorded like one that worked.
  capture(args);
  // in_store has to pass before the id is used as an index on the next line.
  if (!in_store(args.lieutenant)) return report(CmdId::kHireAsMember, refused());
  const core::Entity& lieutenant = world.entities.entities[args.lieutenant];
  if (!world.is_gang_lieutenant(lieutenant.gang, args.lieutenant)) return report(CmdId::kHireAsMember, refused());
  // The size comes first: a full team is worded even for a man not listed.
  if (core::count_members_of_gang(world.entities, args.lieutenant) >= kTeamLimit) {
    // With the limit at 9, a count of 8 goes on to the hire, while a count of 9 stops here and the
    // world is not asked.
    return report(CmdId::kHireAsMember, team_full());
  }
  // The order matters: || stops at an unlisted man, so hire_listed, which changes the world, is
  // not called for him.
  if (!is_listed(static_cast<std::int32_t>(args.person)) ||
      !world.hire_listed(args.person, kRoleTeam, args.lieutenant)) {
    return report(CmdId::kHireAsMember, refused());
  }
  return report(CmdId::kHireAsMember, success_with(0, args.person));
}

// Shared body of hire_as_lieutenant and hire_to_pool. The caller supplies both the command id to
// report and the role, and the two must match.
CmdResult Commands::hire_single(CmdId cmd, const HireArgs& args, std::int32_t role) {
  capture(args);
  if (!is_listed(static_cast<std::int32_t>(args.person)) || !world.hire_listed(args.person, role, kNoLieutenant)) {
    return report(cmd, refused());
  }
  // The wage is read after the hire has succeeded. A pool man reports 0 here.
  const std::int64_t wage = role == kRoleLieutenant ? world.entities.entities[args.person].wage : 0;
  return report(cmd, success_with(wage, args.person));
}

CmdResult Commands::hire_as_lieutenant(const HireArgs& args) {
  return hire_single(CmdId::kHireAsLieutenant, args, kRoleLieutenant);
}

CmdResult Commands::hire_to_pool(const HireArgs& args) { return hire_single(CmdId::kHireToPool, args, kRolePool); }

CmdResult Commands::hire_all_listed(const NoArgs& args) {
  capture(args);
  const std::int32_t hired = world.hire_all_listed();
  CmdResult r = hired > 0 ? CmdResult::success() : refused();
  // The count goes out in index in both cases. Nobody hired is a refusal with index 0.
  r.index = hired;
  return report(CmdId::kHireAllListed, std::move(r));
}

CmdResult Commands::promote_member(const PromoteArgs& args) {
  capture(args);
  // The man's record has not been looked at yet, so this refusal goes out under the pool form,
  // whatever he is.
  if (!world.is_player_member(args.member)) return report(CmdId::kPromotePoolMan, refused());
  // The form is chosen before the world is asked: a man of a team or of
  // the pool. The wage the caller showed is journalled only.
  const CmdId cmd =
      world.entities.entities[args.member].commander != 0 ? CmdId::kPromoteTeamMember : CmdId::kPromotePoolMan;
  // cmd was fixed before this call, so the report tells where the man stood before his promotion,
  // even if the world changes his commander.
  return report(cmd, world.promote_member(args.member) ? CmdResult::success() : refused());
}

CmdResult Commands::demote_lieutenant(const MemberArgs& args) {
  capture(args);
  // One return value carries both answers: a negative number is a refusal, and anything from 0 up
  // is the wage to report. A wage of 0 is therefore still a success.
  const std::int32_t wage = world.demote_lieutenant(args.member);
  if (wage < 0) return report(CmdId::kDemoteLieutenant, refused());
  return report(CmdId::kDemoteLieutenant, success_with(wage, -1));
}

CmdResult Commands::send_to_pool(const MemberArgs& args) {
  capture(args);
  return report(CmdId::kSendToPool, world.send_to_pool(args.member) ? CmdResult::success() : refused());
}

CmdResult Commands::assign_to_lieutenant(const AssignArgs& args) {
  capture(args);
  const std::int32_t code = world.assign_to_lieutenant(args.member, args.lieutenant);
  if (code == 0) return report(CmdId::kAssignToLieutenant, CmdResult::success());
  // Code 0 was handled above. Of the rest, -2 gets the full-team wording and other codes become a
  // refusal without text.
  return report(CmdId::kAssignToLieutenant, code == kWorldTeamFull ? team_full() : refused());
}

CmdResult Commands::fire_member(const FireArgs& args) {
  capture(args);
  // A dead man cannot be sacked; anyone else, or no one, is let go.
  if (in_store(args.member) && world.entities.entities[args.member].category == core::kCategoryPerson &&
      world.entities.entities[args.member].alive == 0) {
    return report(CmdId::kFireMember, refused());
  }
  // An id outside the store skips the test above and still arrives here. The command then reports
  // success without looking at what the world did.
  world.fire_member(args.member);
  return report(CmdId::kFireMember, CmdResult::success());
}

CmdResult Commands::kill_member(const KillMemberArgs& args) {
  capture(args);
  if (!world.kill_own_member(args.member)) return report(CmdId::kKillMember, refused());
  // The death sound follows a successful kill and is optional: without sound cues the command
  // still succeeds. The record is read here to pick the male or female sample.
  if (sound_cues != nullptr && in_store(args.member)) {
    const bool female = sound_cues->voice_is_female(world.entities.entities[args.member], args.member);
    sound_cues->queue_sample_file(death_sample(female));
  }
  return report(CmdId::kKillMember, CmdResult::success());
}

CmdResult Commands::set_member_wage(const MemberWageArgs& args) {
  capture(args);
  if (!in_store(args.member)) return report(CmdId::kSetMemberWage, refused());
  core::Entity& person = world.entities.entities[args.member];
  // The subtype decides which command is reported, but the wage is stored the same way for both.
  const CmdId cmd = person.subtype == kSubtypeHood ? CmdId::kSetHoodWage : CmdId::kSetMemberWage;
  // Stored as the pay editor sends it: the low 16 bits, unchecked.
  person.wage = static_cast<std::uint16_t>(args.wage);
  // The result reports the stored wage, not the requested one: a request for 70000 is stored and
  // reported as 4464 (70000 - 65536).
  return report(cmd, success_with(person.wage, -1));
}

CmdResult Commands::rename_team(const TeamNameArgs& args) {
  capture(args);
  return report(CmdId::kRenameTeam, world.rename_team(args.lieutenant, args.name) ? CmdResult::success() : refused());
}

CmdResult Commands::set_patrol_area(const PatrolAreaArgs& args) {
  capture(args);
  // The world returns how many cells it flipped. Zero or less is worded as a refusal, and the
  // number still goes out in index.
  const std::int32_t flipped =
      world.set_patrol_area(args.lieutenant_id, static_cast<std::int32_t>(args.x0), static_cast<std::int32_t>(args.y0),
                            static_cast<std::int32_t>(args.x1), static_cast<std::int32_t>(args.y1));
  CmdResult r = flipped > 0 ? CmdResult::success() : refused();
  r.index = flipped;
  return report(CmdId::kSetPatrolArea, std::move(r));
}

}  // namespace vyr::game
