// The live service's signing key is held in one place: read from the settings file, used
// to sign requests and to mask log lines, the process's memory (scanned through
// /proc/self/mem) holds it exactly once, and not at all once its holders are gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/AmazonWebService.h"
#include "engine/Secret.h"
#include "tests/game/GameBaseFixture.h"
#include "tests/support/DriverProcess.h"

namespace valomir {
namespace {

constexpr unsigned char kMask = 0x5a;
constexpr std::size_t kKeyLength = 40;

// The key as the test keeps it: every byte masked, so the test itself holds no copy.
std::array<unsigned char, kKeyLength> maskedKey() {
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
  std::array<unsigned char, kKeyLength> key{};
  unsigned state = 0x9e3779b9u ^ static_cast<unsigned>(::getpid());
  for (auto& b : key) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<unsigned char>(alphabet[(state >> 24) % 63] ^ kMask);
  }
  return key;
}

// How many times the unmasked key appears in this process's readable memory.
int copiesInMemory(const std::array<unsigned char, kKeyLength>& masked) {
  struct Region {
    unsigned long from, to;
  };
  std::vector<Region> regions;
  {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
      unsigned long from = 0, to = 0;
      char perms[5] = {};
      // Reservations of many gigabytes (a sanitizer's shadow) hold no data of ours.
      if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) == 3 && perms[0] == 'r' &&
          to - from < (64ul << 30))
        regions.push_back({from, to});
    }
  }
  constexpr std::size_t kChunk = 1u << 20;
  // The reading buffer is mapped apart and left out of the scan.
  auto* buffer = static_cast<unsigned char*>(::mmap(
      nullptr, kChunk + kKeyLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (buffer == MAP_FAILED) return -1;
  const auto own = reinterpret_cast<unsigned long>(buffer);
  const int fd = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  int found = 0;
  const unsigned char first = masked[0] ^ kMask;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  for (const Region& r : regions) {
    if (r.from <= own && own < r.to) continue;
    for (unsigned long at = r.from; at < r.to; at += kChunk) {
      // Pages never touched hold nothing; reading them would only make them.
      const std::size_t span = std::min<unsigned long>(kChunk, r.to - at);
      std::vector<unsigned char> resident((span + page - 1) / page);
      if (::mincore(reinterpret_cast<void*>(at), span, resident.data()) == 0 &&
          std::none_of(resident.begin(), resident.end(), [](unsigned char v) { return v & 1; }))
        continue;
      const std::size_t want = std::min<unsigned long>(kChunk + kKeyLength - 1, r.to - at);
      const ssize_t got = ::pread(fd, buffer, want, static_cast<off_t>(at));
      if (got <= 0) break;
      const std::size_t n = static_cast<std::size_t>(got);
      const std::size_t starts = std::min(n, kChunk);
      for (std::size_t p = 0; p < starts; ++p) {
        const void* hit = std::memchr(buffer + p, first, starts - p);
        if (!hit) break;
        p = static_cast<std::size_t>(static_cast<unsigned char*>(const_cast<void*>(hit)) - buffer);
        if (p + kKeyLength > n) break;
        bool same = true;
        for (std::size_t k = 1; k < kKeyLength && same; ++k)
          same = (buffer[p + k] ^ kMask) == masked[k];
        found += same;
      }
    }
  }
  ::close(fd);
  engine::Secret::wipe(buffer, kChunk + kKeyLength);
  ::munmap(buffer, kChunk + kKeyLength);
  return found;
}

using engine::Secret;

class SecretCopiesTest : public test::GameBaseFixture {
 protected:
  void SetUp() override {
    GameBaseFixture::SetUp();
    AmazonWebService::reset();
  }
  void TearDown() override {
    AmazonWebService::reset();
    GameBaseFixture::TearDown();
  }
  // A settings file of the whole account, written from the masked key without an
  // unmasked copy left in this process.
  std::filesystem::path writeSettings(const std::array<unsigned char, kKeyLength>& masked) {
    const std::filesystem::path file = dir.path() / "settings.json";
    std::string text = R"({"publicKey": "AKIAIOSFODNN7EXAMPLE", "associateTagUS": "valomirus-20",)"
                       R"( "associateTagES": "valom-21", "localPointUS": "webservices.example",)"
                       R"( "localPointES": "webservices.example", "secretKey": ")";
    text.reserve(text.size() + kKeyLength + 4);
    for (unsigned char b : masked) text += static_cast<char>(b ^ kMask);
    text += "\"}";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    Secret::wipe(text);
    return file;
  }
  testsupport::TempDataDir dir{"secret-copies"};
};

TEST_F(SecretCopiesTest, TheSigningKeyIsHeldOnceAndWipedWithItsLastHolder) {
  const auto masked = maskedKey();
  const std::filesystem::path file = writeSettings(masked);
  ASSERT_EQ(copiesInMemory(masked), 0) << "the key was left behind while writing the file";
  {
    // A log of its own, which goes with the settings (the fixture's lives longer).
    engine::Log quiet;
    quiet.setStderrLevel(engine::LogLevel::Error);
    engine::Log* fixtureLog = ctx.log;
    ctx.log = &quiet;
    settings = engine::Settings::load(file, quiet);
    ASSERT_TRUE(AmazonWebService::loadSettings()) << AmazonWebService::unavailableReason();
    AmazonWebService::idioma = "en";
    const std::string address = AmazonWebService::addSignatureToQuery("AWSAccessKeyId=x&Service=y");
    EXPECT_NE(address.find("&Signature="), std::string::npos);
    quiet.info("a line that is masked");
    // Settings, their copies, the signer and the log share the one buffer.
    engine::Settings copy = settings;
    EXPECT_EQ(copiesInMemory(masked), 1);

    // The scan sees a copy when there is one.
    std::string careless(copy.secret("secretKey")->view());
    EXPECT_EQ(copiesInMemory(masked), 2);
    Secret::wipe(careless);
    EXPECT_EQ(copiesInMemory(masked), 1);

    settings = engine::Settings();
    copy = engine::Settings();
    AmazonWebService::reset();
    ctx.log = fixtureLog;
    EXPECT_EQ(copiesInMemory(masked), 1) << "the log still masks with it";
  }
  EXPECT_EQ(copiesInMemory(masked), 0) << "its last holder went without wiping it";
}

}  // namespace
}  // namespace valomir
