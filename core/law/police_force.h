#pragma once
// The rolls that give a police officer his rank, abilities and per-gang
// attitude bytes.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Entity;
struct Order;
class IRng;
class World;

// Rank byte, character kind (with its copy), the two ability bytes and the
// like, fear and loyalty rows of a new officer. `own` draws his own three
// bytes, `rows` the two per gang; `constants` may be null (defaults).
void roll_officer_stats(Entity& officer, int opponents, const std::vector<std::int32_t>* constants, bool kind18,
                        IRng& own, IRng& rows);
// Policemen (kinds 17 and 18), and every officer of the police or the
// F.B.I. (kinds 17 to 20).
bool is_policeman(const Entity& e);
bool is_officer(const Entity& e);
// An order the police give themselves: mode bytes (1, 4), (1, 6) for a
// patrol, issued by the system.
Order police_order(std::uint8_t kind, std::uint16_t flags);

// The police patrol cars (a serial whose top byte is 0xFB).
bool is_police_car(const Entity& e);

// The same with every draw from the world's generator (none: nothing).
void roll_officer_stats(Entity& officer, int opponents, const std::vector<std::int32_t>* constants, bool kind18,
                        World& world);

}  // namespace vyr::core
