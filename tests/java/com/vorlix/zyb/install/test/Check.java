package com.vorlix.zyb.install.test;

import com.vorlix.zyb.install.core.ZYBInstallNativeException;
import java.util.ArrayList;
import java.util.List;
import java.util.Objects;

/** The drivers' checks: failures are collected and reported when the group ends. */
final class Check {
  private final List<String> failures = new ArrayList<>();

  void eq(String what, Object expected, Object actual) {
    if (!Objects.equals(expected, actual)) {
      failures.add(what + ": expected <" + expected + "> but was <" + actual + ">");
    }
  }

  void isTrue(String what, boolean condition) {
    if (!condition) failures.add(what);
  }

  /** The action raises the native exception with the code; answers it or null. */
  ZYBInstallNativeException raises(String what, int code, Runnable action) {
    try {
      action.run();
    } catch (ZYBInstallNativeException e) {
      eq(what + " (code)", code, e.getReturnCode());
      return e;
    }
    failures.add(what + ": no native exception");
    return null;
  }

  /** The action returns without any exception. */
  void quiet(String what, Runnable action) {
    try {
      action.run();
    } catch (RuntimeException e) {
      failures.add(what + ": threw " + e);
    }
  }

  int finish(String group) {
    for (String failure : failures) System.out.println("FAIL " + group + ": " + failure);
    if (failures.isEmpty()) System.out.println("PASS " + group);
    return failures.isEmpty() ? 0 : 1;
  }
}
