// Build step: zx_sfxgen RECIPE.txt OUT.wav synthesises one sound effect as 16-bit mono 44.1 kHz WAV.
// A recipe is a list of voices mixed together; each voice is one oscillator (sine, square, triangle,
// saw, noise) with a pitch slide, vibrato, arpeggio, attack/sustain/decay envelope and low-pass
// filter, optionally repeated as a note sequence. The mix is normalised to peak at -3 dBFS, and
// noise comes from our own seeded generator, so every build writes the same bytes.
//
// Recipe lines (one setting per line; a word starting with '#' begins a comment):
//   seed N                    noise seed of the whole sound (each voice offsets it by its index)
//   peak DB                   target peak of the finished sound, -6 to -1 dBFS (default -3); plain
//                             square tones sound loudest for their peak and may sit a little lower
//   voice                     starts a new voice; the settings below apply to the latest voice
//   wave sine|square|triangle|saw|noise
//   freq F                    start pitch: Hz or a note name (C4, F#5, Bb3); for noise, the rate in Hz
//                             at which a new random value is drawn (44100 = white, lower = grittier)
//   slide F                   end pitch, reached exponentially at the end of the note
//   duty D                    square wave duty cycle, 0.05..0.95 (default 0.5)
//   attack A / sustain S / decay D   envelope times in seconds (defaults 0.005 / 0.05 / 0.1)
//   curve C                   decay steepness: level = (1 - t/decay)^C (default 2)
//   vibrato RATE DEPTH        RATE Hz, DEPTH semitones
//   arp STEP S1 S2 ...        every STEP seconds move to the next offset (semitones), holding the last
//   lowpass F [F2]            two-pole low-pass cutoff in Hz, gliding to F2 over the note
//   partials R:G ...          extra sine partials at R times the pitch with gain G, fading faster (bells)
//   gain G                    voice level before the final normalisation (default 1)
//   start T                   voice start time in seconds
//   seq STEP N1 N2 ...        play the voice once per note, STEP seconds apart; '-' is a rest
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSeconds = 6.0;

enum class Wave { kSine, kSquare, kTriangle, kSaw, kNoise };

struct Partial {
  double ratio, gain;
};

struct Voice {
  Wave wave = Wave::kSquare;
  double freq = 440, slide = -1, duty = 0.5;
  double attack = 0.005, sustain = 0.05, decay = 0.1, curve = 2;
  double vibRate = 0, vibDepth = 0;
  double arpStep = 0;
  std::vector<double> arp;
  double lowpass = 0, lowpassEnd = -1;
  std::vector<Partial> partials;
  double gain = 1, start = 0;
  double seqStep = 0;
  std::vector<double> seq;  // pitches in Hz, 0 = rest
};

// Small deterministic generator (xorshift32) so noise never depends on the platform.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state / 4294967295.0) * 2.0 - 1.0;
  }
};

bool ParsePitch(const std::string& s, double& hz) {
  if (s.empty()) return false;
  if ((s[0] >= '0' && s[0] <= '9') || s[0] == '.') {
    char* end = nullptr;
    hz = std::strtod(s.c_str(), &end);
    return end && *end == 0 && hz > 0;
  }
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semi = kSemis[letter - 'A'];
  size_t i = 1;
  if (i < s.size() && s[i] == '#') semi++, i++;
  else if (i < s.size() && s[i] == 'b') semi--, i++;
  if (i >= s.size() || s.find_first_not_of("-0123456789", i) != std::string::npos) return false;
  int octave = std::atoi(s.c_str() + i);
  int midi = (octave + 1) * 12 + semi;
  hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

bool ParseRecipe(const char* path, std::vector<Voice>& voices, uint32_t& seed, double& peakDb) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "sfx: cannot read %s\n", path);
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    lineNo++;
    // A comment starts at a '#' that opens a word, so note names such as F#5 survive.
    for (size_t i = 0; i < line.size(); i++) {
      if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
        line.resize(i);
        break;
      }
    }
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    auto bad = [&](const char* why) {
      std::fprintf(stderr, "%s:%d: %s\n", path, lineNo, why);
      return false;
    };
    if (key == "seed") {
      if (!(words >> seed)) return bad("seed needs a whole number");
      continue;
    }
    if (key == "peak") {
      if (!(words >> peakDb) || peakDb < -6 || peakDb > -1) return bad("peak is -6 to -1 dBFS");
      continue;
    }
    if (key == "voice") {
      voices.emplace_back();
      continue;
    }
    if (voices.empty()) return bad("settings must follow a 'voice' line");
    Voice& v = voices.back();
    std::string a;
    auto number = [&](double& out) { return static_cast<bool>(words >> out); };
    auto pitch = [&](double& out) { return (words >> a) && ParsePitch(a, out); };
    bool ok = true;
    if (key == "wave") {
      words >> a;
      if (a == "sine") v.wave = Wave::kSine;
      else if (a == "square") v.wave = Wave::kSquare;
      else if (a == "triangle") v.wave = Wave::kTriangle;
      else if (a == "saw") v.wave = Wave::kSaw;
      else if (a == "noise") v.wave = Wave::kNoise;
      else return bad("unknown wave (sine, square, triangle, saw, noise)");
    } else if (key == "freq") ok = pitch(v.freq);
    else if (key == "slide") ok = pitch(v.slide);
    else if (key == "duty") ok = number(v.duty) && v.duty >= 0.05 && v.duty <= 0.95;
    else if (key == "attack") ok = number(v.attack) && v.attack >= 0;
    else if (key == "sustain") ok = number(v.sustain) && v.sustain >= 0;
    else if (key == "decay") ok = number(v.decay) && v.decay >= 0;
    else if (key == "curve") ok = number(v.curve) && v.curve > 0;
    else if (key == "vibrato") ok = number(v.vibRate) && number(v.vibDepth);
    else if (key == "gain") ok = number(v.gain);
    else if (key == "start") ok = number(v.start) && v.start >= 0;
    else if (key == "lowpass") {
      ok = pitch(v.lowpass);
      if (ok && (words >> a)) ok = ParsePitch(a, v.lowpassEnd);
    } else if (key == "arp") {
      ok = number(v.arpStep) && v.arpStep > 0;
      double s;
      while (ok && (words >> s)) v.arp.push_back(s);
      ok = ok && !v.arp.empty();
    } else if (key == "partials") {
      while (words >> a) {
        double r = 0, g = 0;
        if (std::sscanf(a.c_str(), "%lf:%lf", &r, &g) != 2 || r <= 0) return bad("partials are RATIO:GAIN");
        v.partials.push_back({r, g});
      }
    } else if (key == "seq") {
      ok = number(v.seqStep) && v.seqStep > 0;
      while (ok && (words >> a)) {
        double hz = 0;
        if (a != "-" && !ParsePitch(a, hz)) return bad("seq notes are pitches or '-'");
        v.seq.push_back(hz);
      }
      ok = ok && !v.seq.empty();
    } else {
      return bad("unknown setting");
    }
    if (!ok) return bad("missing or out-of-range value");
  }
  if (voices.empty()) {
    std::fprintf(stderr, "%s: no voices\n", path);
    return false;
  }
  return true;
}

double NoteLength(const Voice& v) { return v.attack + v.sustain + v.decay; }

double Envelope(const Voice& v, double t) {
  if (t < 0) return 0;
  if (t < v.attack) return t / v.attack;
  t -= v.attack;
  if (t < v.sustain) return 1;
  t -= v.sustain;
  if (t >= v.decay) return 0;
  return std::pow(1.0 - t / v.decay, v.curve);
}

double Oscillator(Wave w, double phase, double duty) {
  switch (w) {
    case Wave::kSine: return std::sin(2 * kPi * phase);
    case Wave::kSquare: return phase < duty ? 1.0 : -1.0;
    case Wave::kTriangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::kSaw: return 2 * phase - 1;
    case Wave::kNoise: return 0;
  }
  return 0;
}

// Renders one note of a voice into `mix`, starting at sample `first`.
void RenderNote(const Voice& v, double freq, double slide, size_t first, Noise& noise, std::vector<double>& mix) {
  const double len = NoteLength(v);
  const size_t count = static_cast<size_t>(len * kRate);
  double phase = 0, noiseValue = noise.Next();
  std::vector<double> partialPhase(v.partials.size(), 0.0);
  double lp1 = 0, lp2 = 0;
  for (size_t i = 0; i < count && first + i < mix.size(); i++) {
    const double t = static_cast<double>(i) / kRate;
    const double progress = len > 0 ? t / len : 0;
    double f = slide > 0 ? freq * std::pow(slide / freq, progress) : freq;
    if (!v.arp.empty()) {
      size_t step = std::min(static_cast<size_t>(t / v.arpStep), v.arp.size() - 1);
      f *= std::pow(2.0, v.arp[step] / 12.0);
    }
    if (v.vibDepth != 0) f *= std::pow(2.0, v.vibDepth * std::sin(2 * kPi * v.vibRate * t) / 12.0);
    const double env = Envelope(v, t);
    double s;
    if (v.wave == Wave::kNoise) {
      phase += std::min(f, static_cast<double>(kRate)) / kRate;
      if (phase >= 1) {
        phase -= std::floor(phase);
        noiseValue = noise.Next();
      }
      s = noiseValue;
    } else {
      phase += f / kRate;
      phase -= std::floor(phase);
      s = Oscillator(v.wave, phase, v.duty);
    }
    s *= env;
    // Bell partials ring at fixed ratios and die away faster than the fundamental.
    for (size_t p = 0; p < v.partials.size(); p++) {
      partialPhase[p] += f * v.partials[p].ratio / kRate;
      partialPhase[p] -= std::floor(partialPhase[p]);
      s += v.partials[p].gain * std::pow(env, 1 + v.partials[p].ratio * 0.5) * std::sin(2 * kPi * partialPhase[p]);
    }
    if (v.lowpass > 0) {
      double cutoff = v.lowpassEnd > 0 ? v.lowpass * std::pow(v.lowpassEnd / v.lowpass, progress) : v.lowpass;
      double a = 1.0 - std::exp(-2 * kPi * std::min(cutoff, kRate * 0.45) / kRate);
      lp1 += a * (s - lp1);
      lp2 += a * (lp1 - lp2);
      s = lp2;
    }
    mix[first + i] += s * v.gain;
  }
}

bool WriteWav(const char* path, const std::vector<int16_t>& samples) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  FILE* f = std::fopen(path, "wb");
  if (!f) {
    std::fprintf(stderr, "sfx: cannot write %s\n", path);
    return false;
  }
  auto u32 = [&](uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  bool ok = std::ferror(f) == 0;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "sfx: error writing %s\n", path);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zx_sfxgen RECIPE.txt OUT.wav\n");
    return 2;
  }
  std::vector<Voice> voices;
  uint32_t seed = 1;
  double peakDb = -3;
  if (!ParseRecipe(argv[1], voices, seed, peakDb)) return 1;

  double seconds = 0;
  for (const Voice& v : voices) {
    double notes = v.seq.empty() ? 1 : static_cast<double>(v.seq.size());
    seconds = std::max(seconds, v.start + (notes - 1) * v.seqStep + NoteLength(v));
  }
  if (seconds <= 0 || seconds > kMaxSeconds) {
    std::fprintf(stderr, "%s: the sound lasts %.2f s (0 to %.0f s allowed)\n", argv[1], seconds, kMaxSeconds);
    return 1;
  }
  std::vector<double> mix(static_cast<size_t>(seconds * kRate) + 1, 0.0);
  for (size_t i = 0; i < voices.size(); i++) {
    const Voice& v = voices[i];
    Noise noise(seed * 2654435761u + static_cast<uint32_t>(i) * 40503u);
    const double slideRatio = v.slide > 0 ? v.slide / v.freq : 0;
    if (v.seq.empty()) {
      RenderNote(v, v.freq, v.slide, static_cast<size_t>(v.start * kRate), noise, mix);
    } else {
      for (size_t n = 0; n < v.seq.size(); n++) {
        if (v.seq[n] <= 0) continue;
        size_t first = static_cast<size_t>((v.start + n * v.seqStep) * kRate);
        RenderNote(v, v.seq[n], slideRatio > 0 ? v.seq[n] * slideRatio : -1, first, noise, mix);
      }
    }
  }

  // Block DC (pulse waves and noise holds leave some) with a gentle high-pass, fade the last 4 ms
  // so the sound never ends on a click, and normalise to the target peak.
  const double r = 1.0 - 2 * kPi * 12.0 / kRate;
  double prevIn = 0, prevOut = 0;
  for (double& s : mix) {
    double out = s - prevIn + r * prevOut;
    prevIn = s;
    prevOut = out;
    s = out;
  }
  const size_t fade = std::min(mix.size(), static_cast<size_t>(0.004 * kRate));
  for (size_t i = 0; i < fade; i++) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) {
    std::fprintf(stderr, "%s: the sound is silent\n", argv[1]);
    return 1;
  }
  std::vector<int16_t> samples(mix.size());
  const double scale = std::pow(10.0, peakDb / 20) * 32767.0 / peak;
  for (size_t i = 0; i < mix.size(); i++) samples[i] = static_cast<int16_t>(std::lround(mix[i] * scale));
  return WriteWav(argv[2], samples) ? 0 : 1;
}
