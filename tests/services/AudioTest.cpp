// Sound output through SDL_mixer on the dummy audio driver.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Audio.h"

namespace {

// A short 16-bit mono PCM WAV of a square wave.
std::string wavClip() {
  // 2205 samples at 22050 per second last a tenth of a second, long enough to be still playing
  // when Mix_Playing is asked.
  const std::uint32_t rate = 22050, samples = 2205;
  std::string pcm;
  for (std::uint32_t i = 0; i < samples; ++i) {
    // The sign flips every 25 samples, so one wave takes 50 samples, which is 441 Hz.
    const std::int16_t v = (i / 25) % 2 ? 8000 : -8000;
    pcm += static_cast<char>(v & 0xff);
    pcm += static_cast<char>((v >> 8) & 0xff);
  }
  auto le = [](std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  };
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus 4410 bytes of samples.
  return "RIFF" + le(36 + static_cast<std::uint32_t>(pcm.size()), 4) + "WAVEfmt " + le(16, 4) +
         le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" +
         le(static_cast<std::uint32_t>(pcm.size()), 4) + pcm;
}

}  // namespace

TEST(Audio, CountsUnmutedPlaysAndPlaysOnTheDevice) {
  // This must come before MixerAudio is built. The last argument 0 keeps a driver already chosen
  // in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto click = std::make_shared<engine::Sound>(engine::Sound{"sounds/click", wavClip()});
  const auto junk = std::make_shared<engine::Sound>(engine::Sound{"sounds/junk", "not a wav"});
  engine::MixerAudio audio;
  audio.setMuted(true);
  audio.play(click);
  EXPECT_EQ(audio.playCount(), 0);
  EXPECT_TRUE(audio.muted());
  audio.setMuted(false);
  audio.play(click, 0.5f);
  EXPECT_EQ(audio.playCount(), 1);
  EXPECT_GT(Mix_Playing(-1), 0) << "the clip should be playing on the dummy device";
  // A null sound and undecodable bytes still count as plays, which takes the count from 1 to 4.
  audio.play(nullptr);
  audio.play(junk);
  audio.play(junk, 7.0f);
  EXPECT_EQ(audio.playCount(), 4);
  for (int i = 0; i < 40; ++i) audio.play(click, 0.2f);  // more than there are channels
  EXPECT_EQ(audio.playCount(), 44);
}
