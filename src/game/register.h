#pragma once
// Registers every component type the content may name, engine and game alike.
// Idempotent; each app and test world calls it before loading content.
namespace q {
void register_all_components();
}
