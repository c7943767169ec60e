// The preference stores under test, so the shared behaviour runs against each of them.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/PrefStore.h"

struct StoreFactory {
  std::string name;
  std::function<std::unique_ptr<engine::PrefStore>()> make;
};

// Shows a factory by its store's name in test output, not as raw bytes.
inline void PrintTo(const StoreFactory& factory, std::ostream* out) {
  *out << factory.name;
}

// One factory per store implementation.
std::vector<StoreFactory> storeFactories();
