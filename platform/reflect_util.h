// Setting a registered component's fields from YAML text, for code that builds objects without a
// scene file (rigs, generated props, tests). Main thread only.
#pragma once

#include <string_view>

namespace hh {

class Component;

// Reads `yamlText` ("box", "[1, 0.5, 0.2, 1]", "Canvas/Panel") into the registered field `field`
// of `c`, exactly as a scene file would. Object references resolve against the live scene at once
// ("Root/Child" paths). Returns false when the component's type is
// not registered, it has no such field, or the text does not fit the field's type (a warning
// names the fault). A failed read may still have touched the field (a reference reads null).
bool SetFieldFromYaml(Component* c, std::string_view field, std::string_view yamlText);

}  // namespace hh
