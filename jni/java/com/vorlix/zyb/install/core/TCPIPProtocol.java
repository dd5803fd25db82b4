package com.vorlix.zyb.install.core;

/** The TCP/IP settings of an instance page, with the defaults the engine computes. */
public class TCPIPProtocol {
  private String defaultServiceName;
  private String defaultFCMServiceName;
  private String defaultTpName;
  private int defaultPortNumber;
  private int defaultFCMBeginPort;
  private int defaultFCMEndPort;

  public void setDefaultServiceName(String name) {
    defaultServiceName = name;
  }

  public void setDefaultFCMServiceName(String name) {
    defaultFCMServiceName = name;
  }

  public void setDefaultTpName(String name) {
    defaultTpName = name;
  }

  public void setDefaultPortNumber(int port) {
    defaultPortNumber = port;
  }

  public void setDefaultFCMBeginPort(int port) {
    defaultFCMBeginPort = port;
  }

  public void setDefaultFCMEndPort(int port) {
    defaultFCMEndPort = port;
  }

  public String getDefaultServiceName() {
    return defaultServiceName;
  }

  public String getDefaultFCMServiceName() {
    return defaultFCMServiceName;
  }

  public String getDefaultTpName() {
    return defaultTpName;
  }

  public int getDefaultPortNumber() {
    return defaultPortNumber;
  }

  public int getDefaultFCMBeginPort() {
    return defaultFCMBeginPort;
  }

  public int getDefaultFCMEndPort() {
    return defaultFCMEndPort;
  }
}
