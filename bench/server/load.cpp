// zandrolux_server_bench: players' runs for the server's tests, and a bounded load generator.
//
//   zandrolux_server_bench relabel IN OUT [--score N] [--date "YYYY-MM-DD HH:MM:SS"] [--by WHO]
//       [--game L] [--cut BYTES] [--pad BYTES]
//       rewrites a run's claim (its fingerprint made again, so it reads), as a player's run would
//       look; --pad adds bytes to its tape so it is a different tape (it will not reproduce)
//   zandrolux_server_bench load --url http://127.0.0.1:PORT --what boards|uploads
//       --clients N --seconds S [--run FILE]
//       N clients as fast as they can for S seconds; prints requests a second and the statuses
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/runs.h"

namespace {

int Relabel(int argc, char** argv) {
  if (argc < 4) return 2;
  runs::Run run;
  std::string error;
  if (!runs::ReadFile(argv[2], run, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  long cut = -1;
  size_t pad = 0;
  for (int i = 4; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--score") {
      run.claim.score = std::atoi(argv[i + 1]);
    } else if (a == "--by") {
      run.claim.by = argv[i + 1];
    } else if (a == "--game") {
      run.claim.game = runs::GameOfLetter(argv[i + 1]);
    } else if (a == "--date") {
      int* d = run.claim.date;
      if (std::sscanf(argv[i + 1], "%d-%d-%d %d:%d:%d", &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]) != 6) return 2;
    } else if (a == "--cut") {
      cut = std::atol(argv[i + 1]);
    } else if (a == "--pad") {
      pad = static_cast<size_t>(std::atol(argv[i + 1]));
    } else {
      return 2;
    }
  }
  std::mt19937_64 random(std::random_device{}());
  for (size_t i = 0; i < pad; i++) run.tape.push_back(static_cast<uint8_t>(random()));
  std::vector<uint8_t> bytes = runs::Encode(run);
  if (cut >= 0 && static_cast<size_t>(cut) < bytes.size()) bytes.resize(static_cast<size_t>(cut));
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}

int Load(int argc, char** argv) {
  std::string url = "http://127.0.0.1:8080", what = "boards", runPath;
  int clients = 1;
  double seconds = 5;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--url") url = argv[i + 1];
    else if (a == "--what") what = argv[i + 1];
    else if (a == "--clients") clients = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--seconds") seconds = std::min(600.0, std::atof(argv[i + 1]));
    else if (a == "--run") runPath = argv[i + 1];
    else return 2;
  }
  runs::Run base;
  std::string error;
  if (what == "uploads" && !runs::ReadFile(runPath, base, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  base.claim.by = "you";
  std::atomic<long> done{0};
  std::mutex mu;
  std::map<int, long> statuses;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; c++) {
    threads.emplace_back([&, c] {
      httplib::Client client(url);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      std::mt19937_64 keys(static_cast<uint64_t>(c) * 7919 + 17);  // one player a client, the same every step
      std::mt19937_64 random(std::random_device{}() * 7919ull + static_cast<uint64_t>(c));
      char key[65];
      for (int k = 0; k < 64; k++) key[k] = "0123456789abcdef"[keys() & 15];
      key[64] = 0;
      const httplib::Headers headers = {{"Authorization", std::string("Bearer ") + key},
                                        {"X-Zandrolux-Name", "bench" + std::to_string(c)}};
      std::map<int, long> mine;
      long n = 0;
      static const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      while (std::chrono::steady_clock::now() < end) {
        int status = -1;
        if (what == "uploads") {
          runs::Run run = base;
          for (int k = 0; k < 16; k++) run.tape.push_back(static_cast<uint8_t>(random()));
          const std::vector<uint8_t> bytes = runs::Encode(run);
          auto res = client.Post("/api/runs", headers, reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                 "application/octet-stream");
          if (res) status = res->status;
        } else {
          auto res = client.Get(std::string("/api/boards/") + kLetters[n % 26]);
          if (res) status = res->status;
        }
        mine[status]++;
        n++;
      }
      done += n;
      std::lock_guard<std::mutex> lock(mu);
      for (auto& [s, k] : mine) statuses[s] += k;
    });
  }
  for (auto& t : threads) t.join();
  std::printf("%s, %d clients: %.0f requests a second;", what.c_str(), clients, static_cast<double>(done) / seconds);
  for (auto& [s, k] : statuses) std::printf(" %d x%ld", s, k);
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "relabel") == 0) return Relabel(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "load") == 0) return Load(argc, argv);
  std::fprintf(stderr, "usage: zandrolux_server_bench relabel IN OUT [...] | load --url URL --what boards|uploads ...\n");
  return 2;
}
