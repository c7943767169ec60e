// What SDL's audio back end calls in JavaScript: emscripten's own SDL port adds these to the
// output; the SDL built from Debian's sources needs them named. (--js-library, web.cmake)
mergeInto(LibraryManager.library, {
  valomir_sdl_audio_deps__deps: ["$autoResumeAudioContext", "$dynCall"],
  valomir_sdl_audio_deps: function () {},
});
