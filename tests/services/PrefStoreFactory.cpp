#include "PrefStoreFactory.h"

std::vector<StoreFactory> storeFactories() {
  return {
      {"Memory", [] { return std::make_unique<engine::MemoryPrefStore>(); }},
  };
}
