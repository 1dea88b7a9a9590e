#pragma once
// ragshot --new-level NAME [--length L]: a playable level from the shared templates — the
// interface, end canvases, menu, fade, audio, cannon and figure, placed and wired as the
// build's first level places them (so a new level follows changes to that wiring); a course floor
// broken by a pit, coins over the first stretch, a trampoline after the pit, crates, side walls and
// the finish at L — written to scenes/NAME.json, added to the build after the last scene, and given
// a page in the level list (the scene with a Lvl_manager) pointing at it. Existing files change
// only where the level is added; nothing is written when the level cannot be made.

#include <iosfwd>
#include <string>
#include <vector>

#include "commands/app_commands.h"

// The level's scene text: its Game_administrator with `index_lvl`, the shared parts (root
// objects' texts as another level writes them), then its course of `length`.
std::string new_level_text(const std::string& name, int index_lvl, float length,
                           const std::vector<std::string>& shared_parts);

int write_new_level(const platform::App_options& options, const platform::Asset_paths& assets,
                    std::ostream& out, std::ostream& err);
