// The preference stores under test, so the shared behaviour runs against each of them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefStore.h"

struct StoreFactory {
  std::string name;
  std::function<std::unique_ptr<engine::PrefStore>()> make;
};

// One factory per store implementation.
std::vector<StoreFactory> storeFactories();
