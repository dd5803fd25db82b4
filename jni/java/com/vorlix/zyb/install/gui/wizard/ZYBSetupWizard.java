package com.vorlix.zyb.install.gui.wizard;

import com.vorlix.zyb.install.core.NativeLibrary;

/** The wizard: sets up the engine's page validation once. */
public final class ZYBSetupWizard {
  static {
    NativeLibrary.load();
  }

  private ZYBSetupWizard() {}

  /**
   * The response-file-info object answers getProperty(keyword) and
   * getProperty(prefix, keyword) for the values of the wizard's pages.
   */
  public static native void initializeValidationNative(Object responseFileInfo,
      String instancePrefix, String contactPrefix);
}
