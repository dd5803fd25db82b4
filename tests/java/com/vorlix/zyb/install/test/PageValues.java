package com.vorlix.zyb.install.test;

import java.util.HashMap;
import java.util.Map;

/**
 * Stands in for the wizard's response-file-info object: both getProperty
 * forms answer from a table, and every call is recorded.
 */
public final class PageValues {
  private final Map<String, String> values = new HashMap<>();
  private final StringBuilder calls = new StringBuilder();

  PageValues put(String key, String value) {
    values.put(key, value);
    return this;
  }

  public String getProperty(String keyword) {
    calls.append("(").append(keyword).append(")");
    return values.get(keyword);
  }

  public String getProperty(String prefix, String keyword) {
    calls.append("(").append(prefix).append("|").append(keyword).append(")");
    return values.get(prefix + "." + keyword);
  }

  /** The calls since the last time, each in brackets, the prefix first. */
  String takeCalls() {
    String taken = calls.toString();
    calls.setLength(0);
    return taken;
  }
}
