package com.vorlix.zyb.install.core;

/** Receives the engine's events while an entry native of the engine runs. */
public interface UREListener {
  /** The event is valid only until this method returns. */
  void eventOccurred(JUREBaseInfo event);
}
