package com.vorlix.zyb.install.test;

import java.util.HashMap;
import java.util.Map;

/** A driver's key=value arguments after the group's name. */
final class DriverArgs {
  private final Map<String, String> values = new HashMap<>();

  DriverArgs(String[] argv) {
    for (int i = 1; i < argv.length; ++i) {
      int eq = argv[i].indexOf('=');
      values.put(argv[i].substring(0, eq), argv[i].substring(eq + 1));
    }
  }

  /** The value of the key; a missing one is the caller's fault. */
  String get(String key) {
    String value = values.get(key);
    if (value == null) throw new IllegalArgumentException("missing argument " + key);
    return value;
  }

  /** The value of the key, or null without it. */
  String optional(String key) {
    return values.get(key);
  }

  boolean has(String key) {
    return values.containsKey(key);
  }
}
