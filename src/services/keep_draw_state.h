// A help for the player drawn among a game's own pictures (a pointer, a glow, a backing panel)
// hands the draw state back as it found it, so the game's own drawing carries on unchanged.
#pragma once

#include "app/app.h"

namespace games {

class KeepDrawState {
 public:
  explicit KeepDrawState(c_MyApp& a)
      : app_(a), sx_(a.m_SizeX), sy_(a.m_SizeY), rot_(a.m_Rot), r_(a.m_ColR), g_(a.m_ColG), b_(a.m_ColB),
        alpha_(a.m_Alpha), blend_(a.m_Blend) {}
  KeepDrawState(const KeepDrawState&) = delete;
  KeepDrawState& operator=(const KeepDrawState&) = delete;
  ~KeepDrawState() {
    app_.m_SizeX = sx_;
    app_.m_SizeY = sy_;
    app_.m_Rot = rot_;
    app_.m_ColR = r_;
    app_.m_ColG = g_;
    app_.m_ColB = b_;
    app_.m_Alpha = alpha_;
    app_.m_Blend = blend_;
  }

 private:
  c_MyApp& app_;
  float sx_, sy_, rot_, r_, g_, b_, alpha_;
  int blend_;
};

}  // namespace games
