package com.vorlix.zyb.install.gui.wizard;

/** A wizard page, validated by the engine's step of its id. */
public class SetupWizardPage {
  static {
    System.loadLibrary("zybure");
  }

  public native int validateNative(String[] messages, int stepId, String prefix);
}
