package com.vorlix.zyb.install.test;

import com.vorlix.zyb.install.core.URE;

/**
 * Runs where the native exception's class is missing from the class path: a
 * native that must raise it still leaves a failure for Java, a plain Error.
 */
public final class BareDriver {
  private BareDriver() {}

  public static void main(String[] argv) {
    Throwable raised = null;
    try {
      URE.getStringNative(1, 0);
    } catch (Throwable t) {
      raised = t;
    }
    boolean ok = raised != null && raised.getClass() == Error.class
        && raised.getMessage().contains("URE.getString()") && raised.getMessage().contains("5006");
    System.out.println(ok ? "PASS bare" : "FAIL bare: " + raised);
    System.exit(ok ? 0 : 1);
  }
}
