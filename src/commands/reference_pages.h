#pragma once
// References generated from the code's own tables, so that they cannot drift from it:
//   the component reference: every registered component with its one-line purpose, and every
//     field with its type, construction default and meaning (`ragshot --list-components`,
//     docs/components.md);
//   the key names that input scripts and key bindings use (`ragshot --list-keys`,
//     docs/key_names.md).
// scripts/write_reference writes both pages; a test fails when a committed page is stale.

#include <string>

namespace platform {

class Type_registry;

enum class Reference_format { text, json, markdown };

// The name of a format ("text", "json", "markdown"), and the format of a name (false: unknown).
bool parse_reference_format(const std::string& name, Reference_format& format);

std::string component_reference(const Type_registry& registry, Reference_format format);
std::string key_name_reference(Reference_format format);

}  // namespace platform
